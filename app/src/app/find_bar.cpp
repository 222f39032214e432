#include "app/src/app/find_bar.hpp"

#include "app/src/app/app_state.hpp"
#include "app/src/app/keys.hpp"
#include "app/src/app/main_bar/main_bar.hpp"
#include "app/src/i18n/translate.hpp"
#include "app/src/search/text_search.hpp"
#include "app/src/ui/area.hpp"
#include "app/src/ui/context.hpp"
#include "app/src/ui/frame.hpp"
#include "app/src/ui/ui_builder.hpp"
#include "app/src/widgets/text_field.hpp"

namespace quorvane::app::app {

namespace {

ui::Id find_field_id() {
    return ui::Id::of("find-bar-field");
}

} // namespace

bool find_bar_open_key(App& app, bool hide_menu_bar, bool popup_open, ui::InputState& input) {
    tabs::Tab& tab = *app.active_tab;
    if (!tab.document || !consume_chord_unless_menu(hide_menu_bar, popup_open, input, ctrl_chord(ui::Key::F))) {
        return false;
    }
    search::open_text_search(tab.search);
    return true;
}

bool find_bar_step_keys(search::TextSearch& search, bool hide_menu_bar, bool popup_open, ui::InputState& input) {
    if (!search.active) {
        return false;
    }
    if (consume_chord_unless_menu(hide_menu_bar, popup_open, input, shift_chord(ui::Key::F3))) {
        search::previous_search_result(search);
        return true;
    }
    if (consume_chord_unless_menu(hide_menu_bar, popup_open, input, chord(ui::Key::F3))) {
        search::next_search_result(search);
        return true;
    }
    return false;
}

bool find_bar_close_key(search::TextSearch& search, bool hide_menu_bar, bool popup_open, ui::InputState& input) {
    if (!search.active || !consume_chord_unless_menu(hide_menu_bar, popup_open, input, chord(ui::Key::Escape))) {
        return false;
    }
    search::close_text_search(search);
    return true;
}

void show_find_bar(App& app, ui::Context& ctx) {
    tabs::Tab& tab = *app.active_tab;
    search::TextSearch& search = tab.search;
    // The top bar holds the search field while it is shown.
    if (!tab.document || !search.active || main_bar::top_bar_shown(app)) {
        return;
    }
    const ui::Area area{
        .id = ui::Id::of("find-bar"),
        .order = ui::Order::Foreground,
        .anchor = ui::Align2::right_top(),
        .anchor_offset = {-16.0f, 72.0f}};
    area.show(ctx, [&](ui::Ui& ui) {
        ui::Frame::popup(ui.style()).show(ui, [&](ui::Ui& inner) {
            inner.horizontal([&](ui::Ui& row) {
                const std::string hint(i18n::tr("find-bar-hint"));
                widgets::add_text_field(
                    row,
                    {.hint = hint,
                     .label = hint,
                     .id = find_field_id().value(),
                     .text = &search.query,
                     .width = 220.0f});
                if (std::exchange(search.focus_request, false)) {
                    row.ctx().focus().request(find_field_id());
                }
                const double count = static_cast<double>(search.results.size());
                const std::string status =
                    search.current ? i18n::tr_args(
                                         "find-bar-position",
                                         {{"current", static_cast<double>(*search.current + 1)}, {"count", count}})
                                   : i18n::tr_args("find-bar-count", {{"count", count}});
                row.label(status);
            });
        });
    });
}

} // namespace quorvane::app::app
