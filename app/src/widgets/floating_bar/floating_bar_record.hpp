// Where the floating bar of full screen and the reading mode was drawn: the
// bar leaves its layer and rectangle in the toolkit's temporary memory, and
// region navigation reads them while they are fresh (this pass or the
// previous one).
#pragma once

#include "app/src/ui/layers.hpp"
#include "app/src/ui/types.hpp"

#include <optional>

namespace quorvane::app::ui {
class Context;
}

namespace quorvane::app::widgets {

struct FloatingBarPlace {
    ui::LayerId layer{};
    ui::Rect rect{};
};

// Records that the floating bar was drawn on `layer` at `rect` in this pass.
void note_floating_bar_place(ui::Context& ctx, const ui::LayerId& layer, ui::Rect rect);

// The floating bar's place when it was drawn in this pass or the previous one.
[[nodiscard]] std::optional<FloatingBarPlace> read_floating_bar_record(const ui::Context& ctx);

} // namespace quorvane::app::widgets
