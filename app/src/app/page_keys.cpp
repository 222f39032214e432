#include "app/src/app/page_keys.hpp"

#include "app/src/app/app_state.hpp"
#include "app/src/app/modes/work_modes.hpp"
#include "app/src/app/page_changes.hpp"
#include "app/src/app/page_commands/page_actions.hpp"
#include "app/src/app/tool_commands/apply_tool_spec.hpp"
#include "app/src/app/view_rotation.hpp"
#include "app/src/catalogue/catalog_command.hpp"
#include "app/src/diagnostics/journal_action.hpp"
#include "app/src/document_actions/file_actions.hpp"
#include "app/src/document_area/document_area.hpp"
#include "app/src/history/deferred_actions.hpp"
#include "app/src/ui/context.hpp"
#include "core/src/engine/page_queries.hpp"

#include <array>

namespace quorvane::app::app {

namespace {

using ui::Key;
using PageCmd = PageKeyCommand;

constexpr std::array<PageKey, 28> page_key_rows{{
    {ctrl_shift_chord(Key::Z), PageCmd::Redo},
    {ctrl_chord(Key::Y), PageCmd::Redo},
    {ctrl_chord(Key::Z), PageCmd::Undo},
    {ctrl_chord(Key::O), PageCmd::Open},
    {ctrl_chord(Key::N), PageCmd::NewDocument},
    {ctrl_chord(Key::W), PageCmd::CloseTab},
    {ctrl_shift_chord(Key::S), PageCmd::SaveAs},
    {ctrl_chord(Key::S), PageCmd::Save},
    // The view's turn (Ctrl+Shift+= too) before the zoom keys.
    {ctrl_shift_chord(Key::Plus), PageCmd::TurnViewRight},
    {ctrl_shift_chord(Key::Equals), PageCmd::TurnViewRight},
    {ctrl_shift_chord(Key::Minus), PageCmd::TurnViewLeft},
    {ctrl_chord(Key::Plus), PageCmd::ZoomIn},
    {ctrl_chord(Key::Equals), PageCmd::ZoomIn},
    {ctrl_chord(Key::Minus), PageCmd::ZoomOut},
    {ctrl_chord(Key::Num1), PageCmd::ActualSize},
    {ctrl_chord(Key::Num2), PageCmd::FitWidth},
    {ctrl_chord(Key::Num0), PageCmd::FitPage},
    {ctrl_shift_chord(Key::R), PageCmd::RotateLeft},
    {ctrl_chord(Key::R), PageCmd::RotateRight},
    {ctrl_chord(Key::A), PageCmd::SelectAll},
    {ctrl_chord(Key::Home), PageCmd::FirstPage},
    {ctrl_chord(Key::End), PageCmd::LastPage},
    {chord(Key::ArrowLeft), PageCmd::PreviousPage},
    {chord(Key::ArrowRight), PageCmd::NextPage},
    {chord(Key::PageUp), PageCmd::ScreenUp},
    {chord(Key::PageDown), PageCmd::ScreenDown},
    {chord(Key::Home), PageCmd::FirstPage},
    {chord(Key::End), PageCmd::LastPage},
}};

// The work modes of Ctrl+Shift+1 to Ctrl+Shift+6, in that order.
constexpr std::array<AppMode, 6> mode_digit_modes{
    AppMode::Read, AppMode::Annotate, AppMode::Form, AppMode::Edit, AppMode::Organize, AppMode::Protect};

void journal_page_key_command(catalogue::CatalogCommand command) {
    diagnostics::journal_action("commande {}", catalogue::command_text(command));
}

std::uint64_t active_page_count(const tabs::Tab& tab) {
    return tab.document ? core::engine::document_page_count(*tab.document) : 0;
}

void go_to_page_of(tabs::Tab& tab, std::uint64_t page) {
    tab.current_page = page;
    tab.scroll_request = page;
}

void rotate_current_page(App& app, bool right) {
    const std::uint64_t page = app.active_tab->current_page.value_or(0);
    journal_page_key_command(catalogue::command(right ? catalogue::CatalogKind::RotateRight : catalogue::CatalogKind::RotateLeft));
    rotate_pages_action(app, {page}, right ? 90 : -90);
}

void zoom_key_command(tabs::Tab& tab, PageCmd command) {
    switch (command) {
    case PageCmd::ZoomIn:
    case PageCmd::ZoomOut:
        journal_page_key_command(catalogue::command(
            command == PageCmd::ZoomIn ? catalogue::CatalogKind::ZoomIn : catalogue::CatalogKind::ZoomOut));
        document_area::set_view_zoom_at_anchor(tab, std::nullopt, stepped_zoom(tab.zoom, command == PageCmd::ZoomIn));
        break;
    case PageCmd::ActualSize:
        journal_page_key_command(catalogue::command(catalogue::CatalogKind::ActualSize));
        document_area::set_view_zoom_at_anchor(tab, std::nullopt, 1.0f);
        tab.zoom_mode = tabs::ZoomMode::Scale;
        break;
    case PageCmd::FitWidth:
        journal_page_key_command(catalogue::command(catalogue::CatalogKind::FitWidth));
        tab.zoom_mode = tabs::ZoomMode::FitWidth;
        break;
    default:
        journal_page_key_command(catalogue::command(catalogue::CatalogKind::FitPage));
        document_area::fit_page_in_view(tab);
        break;
    }
}

// The commands that act on the active document's pages and view.
void page_key_command(App& app, PageCmd command, std::size_t presses) {
    tabs::Tab& tab = *app.active_tab;
    const std::uint64_t count = active_page_count(tab);
    if (count == 0) {
        return;
    }
    const std::uint64_t current = std::min(tab.current_page.value_or(0), count - 1);
    switch (command) {
    case PageCmd::ZoomIn:
    case PageCmd::ZoomOut:
    case PageCmd::ActualSize:
    case PageCmd::FitWidth:
    case PageCmd::FitPage: zoom_key_command(tab, command); break;
    case PageCmd::RotateLeft:
    case PageCmd::RotateRight: rotate_current_page(app, command == PageCmd::RotateRight); break;
    case PageCmd::TurnViewRight:
    case PageCmd::TurnViewLeft:
        journal_page_key_command(catalogue::command(catalogue::CatalogKind::RotateView, command == PageCmd::TurnViewRight ? 1 : 0));
        rotate_view(tab, command == PageCmd::TurnViewRight);
        break;
    case PageCmd::SelectAll: text_selection::select_all_text(tab.text_selection, count); break;
    case PageCmd::PreviousPage: go_to_page_of(tab, current == 0 ? 0 : current - 1); break;
    case PageCmd::NextPage: go_to_page_of(tab, std::min(current + 1, count - 1)); break;
    // Every press (held keys repeat) scrolls a screen.
    case PageCmd::ScreenUp: tab.view.page_view.page_scroll -= static_cast<float>(presses); break;
    case PageCmd::ScreenDown: tab.view.page_view.page_scroll += static_cast<float>(presses); break;
    case PageCmd::FirstPage: go_to_page_of(tab, 0); break;
    case PageCmd::LastPage: go_to_page_of(tab, count - 1); break;
    default: break;
    }
}

} // namespace

std::span<const PageKey> page_key_table() {
    return page_key_rows;
}

float stepped_zoom(float zoom, bool zoom_in) {
    return zoom_in ? zoom * 1.25f : zoom * 0.8f;
}

void handle_undo_redo_keys(App& app, ui::InputState& input) {
    const bool redo = consume_chord(input, ctrl_shift_chord(Key::Z)) > 0 || consume_chord(input, ctrl_chord(Key::Y)) > 0;
    const bool undo = !redo && consume_chord(input, ctrl_chord(Key::Z)) > 0;
    if ((redo || undo) && app.active_tab->document) {
        history::run_undo_command(app, undo);
    }
}

void handle_mode_keys(App& app, ui::InputState& input) {
    constexpr ui::Modifiers ctrl_shift{.ctrl = true, .shift = true, .command = true};
    for (unsigned digit = 1; digit <= mode_digit_modes.size(); ++digit) {
        if (consume_digit_chord(input, ctrl_shift, digit)) {
            switch_app_mode(app, mode_digit_modes.at(digit - 1));
        }
    }
}

void dispatch_page_command(App& app, ui::Context& ctx) {
    ui::InputState& input = ctx.input_mut();
    handle_undo_redo_keys(app, input);
    if (app.active_tab->document) {
        handle_mode_keys(app, input);
    }
    for (const PageKey& key : page_key_rows) {
        if (key.command == PageCmd::Redo || key.command == PageCmd::Undo) {
            continue;
        }
        const std::size_t presses = consume_chord(input, key.chord);
        if (presses == 0) {
            continue;
        }
        using document_actions::FileAction;
        switch (key.command) {
        case PageCmd::Open: document_actions::run_file_action(app, FileAction{.kind = FileAction::Kind::Open}, ctx); break;
        case PageCmd::NewDocument:
            document_actions::run_file_action(app, FileAction{.kind = FileAction::Kind::NewDocument}, ctx);
            break;
        case PageCmd::CloseTab:
            document_actions::run_file_action(app, FileAction{.kind = FileAction::Kind::CloseTab}, ctx);
            break;
        case PageCmd::SaveAs: document_actions::open_save_as_dialog(app, document_actions::AfterSaveAction::None); break;
        case PageCmd::Save: document_actions::save_active_document(app, document_actions::AfterSaveAction::None); break;
        default: page_key_command(app, key.command, presses); break;
        }
    }
    // In the organiser, Delete deletes the chosen pages (elsewhere the key
    // belongs to text, objects and annotations).
    if (app.mode == AppMode::Organize && app.active_tab->document && consume_chord(input, chord(Key::Delete)) > 0) {
        run_catalog_command(
            app, catalogue::command(catalogue::CatalogKind::Delete), document_actions::CommandOrigin::Shortcut, ctx);
    }
}

} // namespace quorvane::app::app
