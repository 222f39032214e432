// The pointer interaction of the window: none, a gesture on the page, or a
// text edit whose result is still being applied, each with two end flags
// (finished, cancelled). A save asked for during a text edit waits for it.
#pragma once

#include <cstdint>

namespace quorvane::app::app {

struct App;

struct PointerInteraction {
    enum class Kind : std::uint8_t { None, Gesture, TextEdit };
    Kind kind = Kind::None;
    bool finished = false;
    bool cancelled = false;
};

// A text edit is under way: the interaction edits text and neither end flag
// is set.
[[nodiscard]] inline bool text_edit_under_way(const PointerInteraction& interaction) {
    return interaction.kind == PointerInteraction::Kind::TextEdit && !interaction.finished && !interaction.cancelled;
}

// Ends the pointer interaction: none again, and a save that waited for a
// text edit no longer waits (the parked request is replayed by the frame).
void end_pointer_interaction(App& app);

} // namespace quorvane::app::app
