#include "app/src/widgets/edited_text.hpp"

#include "app/src/ui/context.hpp"
#include "app/src/ui/response.hpp"
#include "app/src/ui/stock/text_edit.hpp"

namespace quorvane::app::widgets {

void mirror_value(EditedTextState& state, std::int64_t value, const std::string& display) {
    if (state.editing || state.shown == value) {
        return;
    }
    state.text = display;
    state.shown = value;
}

EditedTextEvents field_events(const ui::Response& field, bool enter_pressed, bool escape_pressed) {
    return EditedTextEvents{
        .gained_focus = field.gained_focus(),
        .has_focus = field.has_focus(),
        .lost_focus = field.lost_focus(),
        .text_changed = field.changed(),
        .enter_pressed = enter_pressed,
        .escape_pressed = escape_pressed,
    };
}

bool focus_arrived(const EditedTextState& state, const EditedTextEvents& events) {
    return events.gained_focus || (events.has_focus && !state.had_focus);
}

EditEnd settle_edited_text(EditedTextState& state, const EditedTextEvents& events) {
    if (focus_arrived(state, events) || events.text_changed) {
        state.editing = true;
    }
    state.had_focus = events.has_focus;
    if (events.escape_pressed && (events.has_focus || events.lost_focus)) {
        state.editing = false;
        state.shown.reset();
        return EditEnd::Cancel;
    }
    if (state.editing && (events.lost_focus || (events.enter_pressed && events.has_focus))) {
        state.editing = false;
        state.shown.reset();
        return EditEnd::Commit;
    }
    return EditEnd::None;
}

void select_all_on_arrival(ui::Context& ctx, ui::Id field, const EditedTextState& state, const EditedTextEvents& events) {
    if (!focus_arrived(state, events)) {
        return;
    }
    ui::stock::TextEditState edit = ui::stock::load_text_edit_state(ctx, field).value_or(ui::stock::TextEditState{});
    edit.cursor = ui::stock::CursorRange::select(0, ui::stock::char_count(state.text));
    ui::stock::store_text_edit_state(ctx, field, std::move(edit));
}

} // namespace quorvane::app::widgets
