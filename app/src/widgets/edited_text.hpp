// The life of a text field whose text mirrors a value until the user edits
// it (the page field, the zoom field): editing starts when the field gains
// the keyboard focus or its text changes, and ends by a commit (Enter while
// focused, or the focus lost) or by a cancel (Escape), after which the text
// is refilled from the value.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace quorvane::app::ui {
class Context;
class Id;
class Response;
} // namespace quorvane::app::ui

namespace quorvane::app::widgets {

struct EditedTextState {
    std::string text{};
    // The value the text was last filled from; none refills it.
    std::optional<std::int64_t> shown{};
    bool editing = false;
    // The field held the keyboard focus at the end of the previous frame: a
    // focus given by a request in the middle of a frame is never reported
    // as gained by the toolkit, so the field notices it itself.
    bool had_focus = false;
};

// What the field did this frame, as the toolkit reported it.
struct EditedTextEvents {
    bool gained_focus = false;
    bool has_focus = false;
    bool lost_focus = false;
    bool text_changed = false;
    bool enter_pressed = false;
    bool escape_pressed = false;
};

// The events of a field as its response reports them, with this frame's
// Enter and Escape presses.
[[nodiscard]] EditedTextEvents field_events(const ui::Response& field, bool enter_pressed, bool escape_pressed);

enum class EditEnd : std::uint8_t { None, Commit, Cancel };

// Refills the text with `display` made from `value` unless it is being
// edited or already shows that value.
void mirror_value(EditedTextState& state, std::int64_t value, const std::string& display);

// Whether the focus arrived in this frame (the toolkit's report, or the
// focus held now and not at the end of the previous frame).
[[nodiscard]] bool focus_arrived(const EditedTextState& state, const EditedTextEvents& events);

// Applies one frame's events; on a commit the caller reads the text, which
// stays as typed until the next mirror_value.
[[nodiscard]] EditEnd settle_edited_text(EditedTextState& state, const EditedTextEvents& events);

// When the focus arrived, selects the field's whole text so that typing
// replaces it.
void select_all_on_arrival(ui::Context& ctx, ui::Id field, const EditedTextState& state, const EditedTextEvents& events);

} // namespace quorvane::app::widgets
