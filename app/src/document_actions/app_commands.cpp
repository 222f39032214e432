#include "app/src/document_actions/app_commands.hpp"

#include "app/src/app/app_state.hpp"
#include "app/src/app/app_update.hpp"
#include "app/src/app/modes/work_modes.hpp"
#include "app/src/app/page_commands/page_actions.hpp"
#include "app/src/app/tabs/tab_list.hpp"
#include "app/src/app/tool_commands/apply_tool_spec.hpp"
#include "app/src/document_actions/command_availability.hpp"
#include "app/src/app/updates/window_updates.hpp"
#include "app/src/app/whats_new/whats_new_window.hpp"
#include "app/src/i18n/translate.hpp"
#include "app/src/diagnostics/session_diagnostics.hpp"
#include "app/src/document_actions/file_actions.hpp"
#include "app/src/history/deferred_actions.hpp"

#include "core/src/engine/page_queries.hpp"

#include <array>

namespace quorvane::app::document_actions {

namespace {

using app::App;
using Op = AppCommandOp;
using Reason = UnavailableReason;

bool has_document(const App& app) {
    return app.active_tab && app.active_tab->document != nullptr;
}

std::optional<Reason> save_reason(const App& app) {
    if (!has_document(app)) {
        return Reason::NoDocument;
    }
    if (app.active_tab->save_job) {
        return Reason::Saving;
    }
    if (active_document_is_saved(app)) {
        return Reason::NotModified;
    }
    return std::nullopt;
}

std::optional<Reason> history_reason(const App& app, bool undo) {
    const history::History& history = app.active_tab->history;
    const bool has_step = undo ? !history.undo.empty() : !history.redo.empty();
    if (!has_step) {
        return undo ? Reason::NothingToUndo : Reason::NothingToRedo;
    }
    if (!has_document(app)) {
        return Reason::NoDocument;
    }
    if (app.active_tab->save_job) {
        return Reason::Saving;
    }
    return std::nullopt;
}

} // namespace

bool app_command_implemented(const AppCommand& command) {
    switch (command.op) {
    case Op::ShowWhatsNew:
    case Op::Quit:
    case Op::Open:
    case Op::NewDocument:
    case Op::NewTab:
    case Op::OpenRecent:
    case Op::ClearRecent:
    case Op::NextTab:
    case Op::PreviousTab:
    case Op::SwitchToTab:
    case Op::Save:
    case Op::SaveAs:
    case Op::SaveCopy:
    case Op::CloseTab:
    case Op::Undo:
    case Op::Redo:
    case Op::MoveUp:
    case Op::MoveDown:
    case Op::SwitchMode:
        return true;
    case Op::Catalog:
        return app::catalog_command_supported(command.catalog);
    default:
        return false;
    }
}

std::optional<UnavailableReason> app_command_unavailable_reason(const App& app, const AppCommand& command) {
    if (!app::main_window_has_input(app)) {
        return Reason::QuestionOpen;
    }
    const std::uint64_t tabs = app::tabs::tab_count(app);
    switch (command.op) {
    case Op::NewDocument:
    case Op::Open:
    case Op::NewTab:
        if (!app.engine.loaded) {
            return Reason::Engine;
        }
        return std::nullopt;
    case Op::OpenRecent:
        return command.index >= app.recent.paths.size() ? std::optional(Reason::Gone) : std::nullopt;
    case Op::NextTab:
    case Op::PreviousTab:
        return tabs < 2 ? std::optional(Reason::OneTab) : std::nullopt;
    case Op::SwitchToTab:
        return command.index >= tabs ? std::optional(Reason::Gone) : std::nullopt;
    case Op::Save:
        return save_reason(app);
    case Op::SaveAs:
    case Op::SaveCopy:
        if (!has_document(app)) {
            return Reason::NoDocument;
        }
        return app.active_tab->save_job ? std::optional(Reason::Saving) : std::nullopt;
    case Op::CloseTab:
        return !has_document(app) && tabs < 2 ? std::optional(Reason::NoDocument) : std::nullopt;
    case Op::MoveUp:
    case Op::MoveDown:
        if (!has_document(app)) {
            return Reason::NoDocument;
        }
        if (core::engine::document_page_count(*app.active_tab->document) == 0) {
            return Reason::NoPages;
        }
        return app.active_tab->save_job ? std::optional(Reason::Saving) : std::nullopt;
    case Op::Undo:
        return history_reason(app, true);
    case Op::Redo:
        return history_reason(app, false);
    case Op::SwitchMode:
    case Op::ToggleInspector:
    case Op::ToggleReadingMode:
    case Op::Find:
        return has_document(app) ? std::nullopt : std::optional(Reason::NoDocument);
    case Op::StepUiScale:
        return std::nullopt;
    case Op::Catalog:
        return check_command_available(app, command.catalog, CommandOrigin::Menu);
    default:
        return std::nullopt;
    }
}

bool execute_app_command(App& app, const AppCommand& command, ui::Context& ctx) {
    if (!app_command_implemented(command) || app_command_unavailable_reason(app, command)) {
        return false;
    }
    switch (command.op) {
    case Op::ShowWhatsNew:
        if (!app.updates) {
            app.updates = std::make_shared<app::updates::WindowUpdates>();
        }
        app.updates->whats_new = app::whats_new::current_release_notes(
            app::updates::embedded_changelog_fr(),
            app::updates::embedded_changelog_en(),
            i18n::thread_language(),
            *core::update::parse_release_version(app::updates::program_version));
        break;
    case Op::Quit:
        run_file_action(app, FileAction{.kind = FileAction::Kind::Quit}, ctx);
        break;
    case Op::Open:
        run_file_action(app, FileAction{.kind = FileAction::Kind::Open}, ctx);
        break;
    case Op::NewDocument:
        run_file_action(app, FileAction{.kind = FileAction::Kind::NewDocument}, ctx);
        break;
    case Op::NewTab:
        open_new_tab_command(app);
        break;
    case Op::OpenRecent:
        run_file_action(
            app, FileAction{.kind = FileAction::Kind::Open, .path = app.recent.paths[command.index]}, ctx);
        break;
    case Op::ClearRecent:
        app.recent.paths.clear();
        break;
    case Op::CloseTab:
        run_file_action(app, FileAction{.kind = FileAction::Kind::CloseTab}, ctx);
        break;
    case Op::NextTab:
        step_active_tab(app, 1);
        break;
    case Op::PreviousTab:
        step_active_tab(app, -1);
        break;
    case Op::SwitchToTab:
        app::tabs::switch_to_tab(app, command.index);
        break;
    case Op::Save:
        (void)save_command(app, AfterSaveAction::None);
        break;
    case Op::SaveAs:
        (void)open_save_as_dialog(app, AfterSaveAction::None);
        break;
    case Op::SaveCopy:
        (void)start_save_copy_dialog(app);
        break;
    case Op::Undo:
    case Op::Redo:
        history::run_undo_command(app, command.op == Op::Undo);
        break;
    case Op::MoveUp:
    case Op::MoveDown:
        app::move_selected_pages(app, command.op == Op::MoveUp ? -1 : 1);
        break;
    case Op::SwitchMode:
        app::switch_app_mode(app, static_cast<app::AppMode>(command.parameter));
        break;
    case Op::Catalog:
        return app::run_catalog_command(app, command.catalog, CommandOrigin::Menu, ctx);
    default:
        return false;
    }
    return true;
}

} // namespace quorvane::app::document_actions
