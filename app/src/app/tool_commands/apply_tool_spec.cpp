#include "app/src/app/tool_commands/apply_tool_spec.hpp"

#include "app/src/app/app_state.hpp"
#include "app/src/app/copy_steps.hpp"
#include "app/src/app/hand/objects_command.hpp"
#include "app/src/app/modes/work_modes.hpp"
#include "app/src/app/page_changes.hpp"
#include "app/src/app/page_commands/page_actions.hpp"
#include "app/src/app/page_keys.hpp"
#include "app/src/app/presentation.hpp"
#include "app/src/app/toast_actions.hpp"
#include "app/src/app/tool_finder/tool_finder.hpp"
#include "app/src/app/view_rotation.hpp"
#include "app/src/diagnostics/journal_action.hpp"
#include "app/src/document_actions/app_commands.hpp"
#include "app/src/document_area/document_area.hpp"
#include "app/src/i18n/translate.hpp"
#include "core/src/document/page_caches/page_boxes.hpp"
#include "core/src/engine/page_queries.hpp"
#include "core/src/support/logging.hpp"

#include <algorithm>

namespace quorvane::app::app {

namespace {

using catalogue::CatalogKind;

void catalog_command_not_ready(App& app, catalogue::CatalogCommand command) {
    core::support::logger("quorvane_app::app")
        ->warn("commande indisponible dans cette version : {}", catalogue::command_text(command));
    toast_unavailable_reason(app, document_actions::command_not_ready_id);
}

// Pages inserted by a command go after the last chosen page (the current
// page when none is chosen), or at the start of an empty document.
std::uint64_t position_after_chosen_pages(const tabs::Tab& tab) {
    const std::vector<std::uint64_t> pages = selected_page_indices(tab);
    return pages.empty() ? 0 : pages.back() + 1;
}

// A blank page the size of the last chosen page, after it.
void insert_blank_after_chosen_pages(App& app) {
    const tabs::Tab& tab = *app.active_tab;
    const std::uint64_t position = position_after_chosen_pages(tab);
    float width = 595.0F;
    float height = 842.0F;
    if (position > 0) {
        if (const auto box = core::document::page_caches::page_box(*tab.document, position - 1)) {
            width = box->width();
            height = box->height();
        }
    }
    edit_job_insert_blank(app, position, width, height);
}

void choose_view_kind(App& app, std::uint8_t kind) {
    const auto mode = static_cast<viewer::ViewLayoutMode>(kind);
    app.view_defaults.view_mode = mode;
    tabs::Tab& tab = *app.active_tab;
    if (tab.view_mode != mode) {
        tab.view_mode = mode;
        if (tab.current_page) {
            tab.scroll_request = tab.current_page;
        }
    }
}

void show_catalog_side_panel(App& app, std::uint8_t kind) {
    const auto panel = static_cast<catalogue::SidePanelKind>(kind);
    app.side_panel.selected = panel;
    app.side_panel.remembered = panel;
    app.side_panel.open = true;
}

// The file-tools page becomes the active task panel; the signing page
// belongs to the form mode and the links page to the edit mode.
void open_catalog_task_panel(App& app, std::uint8_t kind) {
    if (kind == static_cast<std::uint8_t>(catalogue::FileToolKind::Sign)) {
        switch_app_mode(app, AppMode::Form);
    } else if (kind == static_cast<std::uint8_t>(catalogue::FileToolKind::Links)) {
        switch_app_mode(app, AppMode::Edit);
    }
    app.active_task_panel = kind;
}

void choose_annotation_tool(App& app, std::uint8_t tool) {
    const bool redaction = tool == annotate::redaction_tool_kind;
    switch_app_mode(app, redaction ? AppMode::Protect : AppMode::Annotate);
    app.hand_tool = false;
    app.active_tab->annotation_tool = tool;
}

} // namespace

std::vector<std::uint64_t> selected_page_indices(const tabs::Tab& tab) {
    if (!tab.document) {
        return {};
    }
    const std::uint64_t count = core::engine::document_page_count(*tab.document);
    std::vector<std::uint64_t> pages;
    for (const std::uint64_t page : tab.page_selection) {
        if (page < count) {
            pages.push_back(page);
        }
    }
    std::ranges::sort(pages);
    const auto [first, last] = std::ranges::unique(pages);
    pages.erase(first, last);
    if (pages.empty() && count > 0) {
        pages.push_back(std::min(tab.current_page.value_or(0), count - 1));
    }
    return pages;
}

bool catalog_command_supported(catalogue::CatalogCommand command) {
    switch (catalogue::kind_of(command)) {
    case CatalogKind::Pointer:
    case CatalogKind::Copy:
    case CatalogKind::RotateRight:
    case CatalogKind::RotateLeft:
    case CatalogKind::Delete:
    case CatalogKind::Duplicate:
    case CatalogKind::InsertBlank:
    case CatalogKind::InsertPdf:
    case CatalogKind::Extract:
    case CatalogKind::PageTool:
    case CatalogKind::ZoomIn:
    case CatalogKind::ZoomOut:
    case CatalogKind::ActualSize:
    case CatalogKind::FitWidth:
    case CatalogKind::FitPage:
    case CatalogKind::Fullscreen:
    case CatalogKind::ReadingMode:
    case CatalogKind::View:
    case CatalogKind::RotateView:
    case CatalogKind::ResetViewRotation:
    case CatalogKind::EditText:
    case CatalogKind::EditImage:
    case CatalogKind::FindReplace:
    case CatalogKind::Annotate:
    case CatalogKind::File:
    case CatalogKind::ShowPanel:
    case CatalogKind::AllTools:
        return catalogue::is_valid_command(command);
    default:
        return false;
    }
}

void apply_tool_spec(App& app, catalogue::CatalogCommand command, ui::Context& ctx) {
    tabs::Tab& tab = *app.active_tab;
    const std::uint8_t value = command.argument;
    switch (catalogue::kind_of(command)) {
    case CatalogKind::Pointer: app.hand_tool = (value & 1) != 0; break;
    case CatalogKind::Copy: copy_selection_command(app, ctx); break;
    case CatalogKind::RotateRight:
    case CatalogKind::RotateLeft:
        rotate_pages_action(
            app, selected_page_indices(tab), catalogue::kind_of(command) == CatalogKind::RotateRight ? 90 : -90);
        break;
    case CatalogKind::Delete: delete_pages_action(app, selected_page_indices(tab)); break;
    case CatalogKind::Duplicate: duplicate_pages_action(app, selected_page_indices(tab)); break;
    case CatalogKind::InsertBlank: insert_blank_after_chosen_pages(app); break;
    case CatalogKind::InsertPdf: open_insert_file_dialog(app, position_after_chosen_pages(tab)); break;
    case CatalogKind::Extract: open_extract_for_pages(app, selected_page_indices(tab)); break;
    case CatalogKind::PageTool:
        switch_app_mode(app, AppMode::Organize);
        app.active_tab->page_tool = value;
        break;
    case CatalogKind::ZoomIn:
    case CatalogKind::ZoomOut:
        document_area::set_view_zoom_at_anchor(
            tab, std::nullopt, stepped_zoom(tab.zoom, catalogue::kind_of(command) == CatalogKind::ZoomIn));
        tab.zoom_mode = tabs::ZoomMode::Scale;
        break;
    case CatalogKind::ActualSize:
        document_area::set_view_zoom_at_anchor(tab, std::nullopt, 1.0f);
        tab.zoom_mode = tabs::ZoomMode::Scale;
        break;
    case CatalogKind::FitWidth: tab.zoom_mode = tabs::ZoomMode::FitWidth; break;
    case CatalogKind::FitPage:
        tab.zoom_mode = tabs::ZoomMode::FitPage;
        tab.rezoom_pending = true;
        break;
    case CatalogKind::Fullscreen: toggle_full_screen(app, ctx); break;
    case CatalogKind::ReadingMode: toggle_reading_mode(app, ctx); break;
    case CatalogKind::View: choose_view_kind(app, value); break;
    case CatalogKind::RotateView: rotate_view(tab, value != 0); break;
    case CatalogKind::ResetViewRotation: reset_view_rotation(tab); break;
    case CatalogKind::EditText:
    case CatalogKind::EditImage:
        switch_app_mode(app, AppMode::Edit);
        app.hand_tool = false;
        break;
    case CatalogKind::FindReplace:
        switch_app_mode(app, AppMode::Edit);
        app.active_tab->replace_search.active = true;
        app.active_tab->replace_search.focus_request = true;
        break;
    case CatalogKind::Annotate: choose_annotation_tool(app, value); break;
    case CatalogKind::File: open_catalog_task_panel(app, value); break;
    case CatalogKind::ShowPanel: show_catalog_side_panel(app, value); break;
    case CatalogKind::AllTools: tool_finder::open_tool_finder(app); break;
    case CatalogKind::Objects: run_objects_command(app, command.kind, command.argument); break;
    default: catalog_command_not_ready(app, command); break;
    }
}

bool run_catalog_command(
    App& app, catalogue::CatalogCommand command, document_actions::CommandOrigin origin, ui::Context& ctx) {
    using document_actions::CommandOrigin;
    diagnostics::journal_action("\tcommande {}", catalogue::fmt_catalog_command(command));
    if (auto reason = document_actions::check_command_available(app, command, origin)) {
        // An application command has given its answer already.
        if (origin != CommandOrigin::AppCommand) {
            toast_unavailable_reason(app, *reason);
        }
        return false;
    }
    const CatalogKind kind = catalogue::kind_of(command);
    if (origin == CommandOrigin::Finder && kind == CatalogKind::File && app.active_task_panel == command.argument) {
        return true;
    }
    apply_tool_spec(app, command, ctx);
    if (origin == CommandOrigin::Finder && (kind == CatalogKind::RotateRight || kind == CatalogKind::RotateLeft)) {
        push_toast(
            app.toasts,
            toast_with_undo_button(
                Toast{.text = std::string(i18n::tr("finder-rotated-toast")), .kind = ToastKind::Info}, *app.active_tab));
    }
    return true;
}

} // namespace quorvane::app::app
