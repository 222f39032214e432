// Short eased transitions for tool strips: 0.15 s of ease-out cubic towards
// each new state, none when the user asked for reduced motion, and none for
// an element shown for the first time.
#pragma once

#include "app/src/ui/id.hpp"

#include <cstdint>

namespace quorvane::app::ui {
class Context;
}

namespace quorvane::app::motion {

inline constexpr double motion_seconds = 0.15;

// The reduce-motion preference as the interface context holds it.
void set_reduce_motion_flag(ui::Context& ctx, bool on);
bool reduce_motion_flag(const ui::Context& ctx);

// The eased progress, 0 to 1, of element `id` towards the state `key`; asks
// for repaints while the transition runs.
float motion_progress(ui::Context& ctx, ui::Id id, std::uint64_t key);

// The eased appearance, 0 at first sight of `id` to 1 once fully shown
// (0.15 s of ease-out cubic); the first-seen time is kept for the life of
// the context, so an id appears only once. 1 at once with reduced motion.
float appear_progress(ui::Context& ctx, ui::Id id);

// The frame update's once-per-frame publication of the reduced-motion wish
// (the user's preference or the system's request): when it differs from what
// was applied last, stores the flag and sets the toolkit's own animation time
// of both styles to 0 or the transition length.
// Reduced: the interface-scale half of that step comes with the frame update.
void apply_reduce_motion(ui::Context& ctx, bool reduced);

// Stores true under the frame update's fixed key; read (and cleared) by
// take_interface_flag.
void mark_interface_flag(ui::Context& ctx);
bool take_interface_flag(ui::Context& ctx);

} // namespace quorvane::app::motion
