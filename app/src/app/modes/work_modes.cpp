#include "app/src/app/modes/work_modes.hpp"

#include "app/src/app/app_state.hpp"
#include "app/src/diagnostics/journal_action.hpp"
#include "app/src/history/deferred_actions.hpp"

#include <array>

namespace quorvane::app::app {

namespace {

using catalogue::CatalogKind;
using catalogue::FileToolKind;
using catalogue::SidePanelKind;

constexpr std::uint8_t task_protect = static_cast<std::uint8_t>(FileToolKind::Protect);
constexpr std::uint8_t task_sign = static_cast<std::uint8_t>(FileToolKind::Sign);
constexpr std::uint8_t task_links = static_cast<std::uint8_t>(FileToolKind::Links);
constexpr std::uint8_t task_sanitize = static_cast<std::uint8_t>(FileToolKind::Sanitize);
constexpr std::uint8_t redact_tool = 13;

bool hand_mode(AppMode mode) {
    return mode == AppMode::Edit || mode == AppMode::Annotate || mode == AppMode::Form ||
           mode == AppMode::Protect;
}

// Entering Organize hides the thumbnails; leaving it brings them back.
void update_side_rail(App& app, AppMode entered) {
    SidePanel& rail = app.side_panel;
    if (entered == AppMode::Organize) {
        bool hid = false;
        if (rail.open && rail.selected == SidePanelKind::Thumbnails) {
            rail.remembered = rail.selected;
            rail.selected.reset();
            rail.open = false;
            hid = true;
        } else if (rail.open && rail.selected == SidePanelKind::SearchResults &&
                   rail.under_results == SidePanelKind::Thumbnails) {
            rail.under_results.reset();
            hid = true;
        } else if (!rail.open && rail.remembered == SidePanelKind::Thumbnails) {
            rail.remembered.reset();
            hid = true;
        }
        rail.organize_hid_thumbnails = rail.organize_hid_thumbnails || hid;
        return;
    }
    if (!std::exchange(rail.organize_hid_thumbnails, false)) {
        return;
    }
    if (rail.open && rail.selected == SidePanelKind::SearchResults) {
        if (!rail.under_results) {
            rail.under_results = SidePanelKind::Thumbnails;
        }
    } else if (!rail.open) {
        rail.selected = SidePanelKind::Thumbnails;
        rail.remembered = SidePanelKind::Thumbnails;
        rail.open = true;
    }
}

} // namespace

std::string_view app_mode_name(AppMode mode) {
    constexpr std::array<std::string_view, 6> names{
        "Read", "Edit", "Annotate", "Organize", "Form", "Protect"};
    return names[static_cast<std::size_t>(mode) % names.size()];
}

WorkspacePanel effective_ui_mode(const App& app) {
    const auto mode = static_cast<std::uint8_t>(app.mode);
    if (app.hand_tool && hand_mode(app.mode)) {
        return {6, mode};
    }
    const tabs::Tab& tab = *app.active_tab;
    switch (app.mode) {
    case AppMode::Read:
        return {0, 255};
    case AppMode::Edit:
        if (app.active_task_panel == task_links && tab.document) {
            return {2, 4};
        }
        if (tab.find_replace_open != 0) {
            return {2, 2};
        }
        if (tab.form_design_open != 0) {
            return {2, 3};
        }
        return {2, tab.add_text_active != 0 ? std::uint8_t{1} : std::uint8_t{0}};
    case AppMode::Annotate:
        return {1, tab.annotation_tool};
    case AppMode::Organize:
        return {4, tab.page_tool};
    case AppMode::Form:
        return {3, app.active_task_panel == task_sign ? std::uint8_t{1} : std::uint8_t{0}};
    case AppMode::Protect:
        if (app.active_task_panel == task_protect) {
            return {5, 3};
        }
        if (app.active_task_panel == task_sanitize) {
            return {5, 4};
        }
        return {5, tab.annotation_tool == redact_tool ? std::uint8_t{1} : std::uint8_t{0}};
    }
    return {0, 255};
}

void close_task_panel(App& app) {
    app.active_task_panel = no_task_panel;
    if (app.chosen_catalog_command) {
        const CatalogKind kind = catalogue::kind_of(*app.chosen_catalog_command);
        if (kind == CatalogKind::File || kind == CatalogKind::Convert ||
            kind == CatalogKind::FlattenAnnotations) {
            app.chosen_catalog_command.reset();
        }
    }
}

void cancel_active_tool_interaction(App& app) {
    close_task_panel(app);
}

void leave_workspace_panel(App& app) {
    const WorkspacePanel panel = effective_ui_mode(app);
    tabs::Tab& tab = *app.active_tab;
    switch (panel.group) {
    case 1:
        tab.annotation_tool = 0;
        break;
    case 2:
        if (panel.panel == 4) {
            close_task_panel(app);
        }
        break;
    case 4:
        if (panel.panel != no_page_tool) {
            tab.page_tool = no_page_tool;
        }
        break;
    case 5:
        if (panel.panel == 1 || panel.panel == 2) {
            tab.annotation_tool = 0;
        } else if (panel.panel == 3 || panel.panel == 4) {
            close_task_panel(app);
        }
        break;
    case 6:
        app.hand_tool = false;
        break;
    default:
        break;
    }
}

void switch_app_mode(App& app, AppMode mode) {
    if (mode == app.mode) {
        return;
    }
    diagnostics::journal_action("mode {}", app_mode_name(mode));
    tabs::Tab& tab = *app.active_tab;
    if (tab.document) {
        leave_workspace_panel(app);
    }
    if (app.active_task_panel != no_task_panel) {
        close_task_panel(app);
    }
    switch (app.mode) {
    case AppMode::Edit:
        if (tab.document) {
            history::flush_pending_history(app);
        }
        break;
    case AppMode::Annotate:
    case AppMode::Protect:
        tab.annotation_tool = 0;
        break;
    case AppMode::Organize:
        tab.page_tool = no_page_tool;
        break;
    case AppMode::Read:
    case AppMode::Form:
        break;
    }
    app.mode = mode;
    if (mode == AppMode::Organize) {
        tab.organize.refresh = true;
    }
    update_side_rail(app, mode);
    app.hand_tool = false;
    app.inspector_shown = mode != AppMode::Read && mode != AppMode::Organize;
}

bool same_tool_kind(catalogue::CatalogCommand a, catalogue::CatalogCommand b) {
    if (a.kind != b.kind) {
        return false;
    }
    if (a.kind < catalogue::first_kind_tag) {
        const auto sub = static_cast<catalogue::ObjectCommand>(a.kind);
        const bool with_payload = sub == catalogue::ObjectCommand::Align ||
                                  sub == catalogue::ObjectCommand::Distribute ||
                                  sub == catalogue::ObjectCommand::SameSize;
        return !with_payload || a.argument == b.argument;
    }
    switch (catalogue::kind_of(a)) {
    case CatalogKind::Pointer:
    case CatalogKind::PageTool:
    case CatalogKind::View:
    case CatalogKind::RotateView:
    case CatalogKind::Annotate:
    case CatalogKind::File:
    case CatalogKind::Form:
    case CatalogKind::ShowPanel:
        return a.argument == b.argument;
    default:
        return true;
    }
}

} // namespace quorvane::app::app
