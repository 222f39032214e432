#include "app/src/app/commands.hpp"

#include "app/src/app/app_state.hpp"
#include "app/src/app/app_update.hpp"
#include "app/src/app/copy_steps.hpp"
#include "app/src/app/find_bar.hpp"
#include "app/src/app/keys.hpp"
#include "app/src/app/modes/work_modes.hpp"
#include "app/src/app/page_keys.hpp"
#include "app/src/app/presentation.hpp"
#include "app/src/app/tabs/tab_list.hpp"
#include "app/src/app/tabs/tab_requests.hpp"
#include "app/src/document_actions/file_actions.hpp"
#include "app/src/document_area/document_area.hpp"
#include "app/src/text_selection/selection_state.hpp"
#include "app/src/ui/context.hpp"
#include "app/src/widgets/menu_nav/menu_nav.hpp"

#include <algorithm>

namespace quorvane::app::app {

namespace {

using ui::Key;

constexpr ui::Modifiers window_alt_only = ui::Modifiers::with_alt();
constexpr KeyChord window_plain_escape = chord(Key::Escape);

// The menu bar's keyboard navigation takes Alt, F10 and, while it has the
// keyboard, the keys that move through the menus.
void menu_bar_navigation(ui::Context& ctx, const KeyGates& gates) {
    if (gates.hide_menu_bar || gates.presentation || gates.dialog_open || gates.window_blocked) {
        return;
    }
    widgets::handle_menu_keys(ctx, {.suspended = false, .page_text_editing = gates.text_block_open});
}

void switch_tab_by_keys(App& app, ui::Context& ctx) {
    ui::InputState& input = ctx.input_mut();
    const bool previous = consume_chord(input, {ui::Modifiers{.ctrl = true, .shift = true}, Key::Tab}) > 0 ||
                          consume_chord(input, ctrl_chord(Key::PageUp)) > 0;
    if (previous) {
        document_actions::step_active_tab(app, -1);
    }
    const bool next = consume_chord(input, {ui::Modifiers{.ctrl = true}, Key::Tab}) > 0 ||
                      consume_chord(input, ctrl_chord(Key::PageDown)) > 0;
    if (next) {
        document_actions::step_active_tab(app, 1);
    }
    if (consume_chord(input, ctrl_chord(Key::T)) > 0 && app.engine.loaded) {
        document_actions::open_new_tab_command(app);
    }
    for (unsigned digit = 1; digit <= 8; ++digit) {
        if (consume_digit_chord(input, window_alt_only, digit) && digit <= tabs::tab_count(app)) {
            tabs::switch_to_tab(app, digit - 1);
        }
    }
    if (consume_digit_chord(input, window_alt_only, 9)) {
        tabs::switch_to_tab(app, tabs::tab_count(app) - 1);
    }
    if (consume_digit_chord(input, window_alt_only, 0) && tabs::tab_count(app) >= 2) {
        ctx.memory().toggle_popup(ui::Id::of("tabs-list-popup"));
    }
}

void save_keys(App& app, ui::Context& ctx) {
    ui::InputState& input = ctx.input_mut();
    if (consume_chord(input, ctrl_shift_chord(Key::S)) > 0) {
        document_actions::open_save_as_dialog(app, document_actions::AfterSaveAction::None);
    } else if (consume_chord(input, ctrl_chord(Key::S)) > 0) {
        document_actions::save_command(app, document_actions::AfterSaveAction::None);
    }
}

void close_tab_key(App& app, ui::Context& ctx) {
    if (consume_chord(ctx.input_mut(), ctrl_chord(Key::W)) > 0) {
        document_actions::run_file_action(
            app, document_actions::FileAction{.kind = document_actions::FileAction::Kind::CloseTab}, ctx);
    }
}

// The find-and-replace bar, its query prefilled with the selected text
// when it opens empty.
void open_find_and_replace(App& app) {
    tabs::Tab& tab = *app.active_tab;
    if (!tab.document) {
        return;
    }
    search::TextSearch& search = tab.replace_search;
    if (search.query.empty()) {
        if (auto text = text_selection::collect_selected_text(tab.text_selection, 200)) {
            const auto first = text->find_first_not_of(" \t\r\n");
            const auto last = text->find_last_not_of(" \t\r\n");
            if (first != std::string::npos) {
                search.query = text->substr(first, last - first + 1);
            }
        }
    }
    search.active = true;
    search.focus_request = true;
}

// A text block is open for typing.
void text_block_keys(App& app, ui::Context& ctx) {
    ui::InputState& input = ctx.input_mut();
    handle_mode_keys(app, input);
    save_keys(app, ctx);
    if (consume_chord(input, ctrl_chord(Key::O)) > 0) {
        document_actions::run_file_action(app, document_actions::FileAction{}, ctx);
    }
    close_tab_key(app, ctx);
    handle_undo_redo_keys(app, input);
    if (consume_chord(input, ctrl_chord(Key::H)) > 0) {
        open_find_and_replace(app);
    }
    if (consume_chord(input, ctrl_chord(Key::Minus)) > 0) {
        tabs::Tab& tab = *app.active_tab;
        document_area::set_view_zoom_at_anchor(tab, std::nullopt, stepped_zoom(tab.zoom, false));
    }
}

// Escape that neither the find bar nor the presentation took: the first
// thing it can end, ends.
void escape_cascade(App& app, ui::Context& ctx, const KeyGates& gates) {
    ui::InputState& input = ctx.input_mut();
    if (peek_presses(input, Key::Escape) == 0 || gates.popup_open) {
        return;
    }
    tabs::Tab& tab = *app.active_tab;
    const bool has_selection = tab.text_selection.selection.has_value();
    if (!has_selection && !gates.text_field_focused && app.active_task_panel != no_task_panel &&
        app.active_task_panel != 7) {
        close_task_panel(app);
        consume_chord(input, window_plain_escape);
        return;
    }
    // With nothing selected, Escape leaves the tool in use.
    if (!has_selection && !gates.text_field_focused) {
        tabs::leave_current_tool(app);
    }
    // The presses stay for the widgets.
    text_selection::clear_page_selection(tab.text_selection);
    tab.text_selection.drag_selecting = false;
    ctx.request_repaint();
}

// Nothing holds the keyboard.
void window_page_keys(App& app, ui::Context& ctx, const KeyGates& gates) {
    ui::InputState& input = ctx.input_mut();
    const bool hide = gates.hide_menu_bar;
    const bool popup = gates.popup_open;
    const bool copy_event = std::ranges::any_of(
        input.events, [](const ui::Event& e) { return e.kind == ui::Event::Kind::Copy; });
    if (consume_chord_unless_menu(hide, popup, input, ctrl_chord(Key::C)) || copy_event) {
        copy_selection_command(app, ctx);
    }
    if (consume_chord_unless_menu(hide, popup, input, {ui::Modifiers{.ctrl = true, .mac_cmd = true}, Key::F}) ||
        consume_chord_unless_menu(hide, popup, input, chord(Key::F11))) {
        toggle_full_screen(app, ctx);
    }
    find_bar_open_key(app, hide, popup, input);
    search::TextSearch& search = app.active_tab->search;
    find_bar_step_keys(search, hide, popup, input);
    if (search.active) {
        find_bar_close_key(search, hide, popup, input);
    } else if (app.presentation_active) {
        if (consume_chord_unless_menu(hide, popup, input, window_plain_escape)) {
            leave_presentation(app, ctx);
        }
    } else {
        escape_cascade(app, ctx, gates);
    }
    dispatch_page_command(app, ctx);
}

// A text field has the keyboard, or a signature is being placed.
void text_field_keys(App& app, ui::Context& ctx, const KeyGates& gates) {
    if (app.active_tab->document && !gates.hide_menu_bar) {
        handle_mode_keys(app, ctx.input_mut());
    }
    save_keys(app, ctx);
    close_tab_key(app, ctx);
}

} // namespace

KeyGates read_key_gates(const App& app, const ui::Context& ctx) {
    return KeyGates{
        .dialog_open = app.blocking_dialog.has_value(),
        .window_blocked = !main_window_has_input(app),
        .menu_navigation = widgets::menu_nav_state(ctx).active || widgets::any_menu_open(ctx),
        .text_field_focused = ctx.focus().text_edit_has_focus(),
        .popup_open = ctx.memory().any_popup_open(),
        // No page text editor can be open yet.
        .text_block_open = false,
        .placement = app.signature_placement_state != 0,
        .hide_menu_bar = app.hide_menu_bar,
        .presentation = app.presentation_active};
}

MainKeyGroup main_key_group(const KeyGates& gates) {
    if (gates.dialog_open || gates.window_blocked || gates.menu_navigation) {
        return MainKeyGroup::None;
    }
    if (gates.text_block_open) {
        return MainKeyGroup::TextBlock;
    }
    if (!gates.text_field_focused && !gates.placement) {
        return MainKeyGroup::Page;
    }
    return MainKeyGroup::TextField;
}

void handle_window_keys(App& app, ui::Context& ctx) {
    KeyGates gates = read_key_gates(app, ctx);
    menu_bar_navigation(ctx, gates);
    gates.menu_navigation = widgets::menu_nav_state(ctx).active || widgets::any_menu_open(ctx);
    if (!gates.dialog_open) {
        switch_tab_by_keys(app, ctx);
    }
    end_reading_mode_without_document(app, ctx);
    if (!gates.window_blocked &&
        consume_chord_unless_menu(gates.hide_menu_bar, false, ctx.input_mut(), ctrl_shift_chord(Key::H))) {
        toggle_reading_mode(app, ctx);
    }
    gates.presentation = app.presentation_active;
    switch (main_key_group(gates)) {
    case MainKeyGroup::TextBlock: text_block_keys(app, ctx); break;
    case MainKeyGroup::Page: window_page_keys(app, ctx, gates); break;
    case MainKeyGroup::TextField: text_field_keys(app, ctx, gates); break;
    case MainKeyGroup::None: break;
    }
}

} // namespace quorvane::app::app
