#include "app/src/app/tool_commands/command_checked_state.hpp"

#include "app/src/app/app_state.hpp"
#include "app/src/app/modes/work_modes.hpp"

namespace quorvane::app::app {

namespace {

using catalogue::CatalogKind;

bool simple_interface_on(const App& app) {
    return app.preferences.interface_level == preferences::InterfaceLevel::Simple;
}

// The edit, annotate, form and protect modes show their tools differently
// in the simple interface.
bool simple_tool_mode(const App& app) {
    return simple_interface_on(app) && (app.mode == AppMode::Edit || app.mode == AppMode::Annotate ||
                                     app.mode == AppMode::Form || app.mode == AppMode::Protect);
}

bool effective_mode_is(const App& app, std::uint8_t group, std::uint8_t panel) {
    return effective_ui_mode(app) == WorkspacePanel{group, panel};
}

bool annotation_tool_checked(const App& app, std::uint8_t tool) {
    if (simple_tool_mode(app)) {
        return false;
    }
    const tabs::Tab& tab = *app.active_tab;
    std::optional<std::uint8_t> current;
    if (tab.annotation_tool != 0) {
        current = tab.annotation_tool;
    } else if (app.mode == AppMode::Annotate || (app.mode == AppMode::Protect && tab.document)) {
        // With no tool chosen, the selected annotation's tool shows.
        if (tab.annotation_tools.selected) {
            current = tab.annotation_tools.selected->tool;
        }
    } else {
        current = tab.annotation_tool;
    }
    if (current != tool) {
        return false;
    }
    if (app.mode == AppMode::Protect) {
        return !effective_mode_is(app, 5, 2) && !effective_mode_is(app, 5, 3) && !effective_mode_is(app, 5, 4);
    }
    return true;
}

} // namespace

bool command_checked_state(const App& app, catalogue::CatalogCommand command) {
    if (!catalogue::is_valid_command(command)) {
        return false;
    }
    const tabs::Tab& tab = *app.active_tab;
    const std::uint8_t value = command.argument;
    switch (catalogue::kind_of(command)) {
    case CatalogKind::Pointer:
        if ((value & 1) != 0) {
            return simple_tool_mode(app);
        }
        return app.mode == AppMode::Form ? effective_mode_is(app, 3, 0) : !simple_interface_on(app);
    case CatalogKind::PageTool: return app.mode == AppMode::Organize && value != 255 && tab.page_tool == value;
    case CatalogKind::FitWidth: return tab.zoom_mode == tabs::ZoomMode::FitWidth;
    case CatalogKind::FitPage: return tab.zoom_mode == tabs::ZoomMode::FitPage;
    case CatalogKind::View: return static_cast<std::uint8_t>(tab.view_mode) == value;
    // The edit mode's image tool is not kept by this version: text editing
    // is what the edit mode's first panel shows.
    case CatalogKind::EditText: return effective_mode_is(app, 2, 0);
    case CatalogKind::EditImage: return false;
    case CatalogKind::AddText: return effective_mode_is(app, 2, 1);
    case CatalogKind::FindReplace: return effective_mode_is(app, 2, 2);
    case CatalogKind::Annotate: return annotation_tool_checked(app, value);
    case CatalogKind::File:
        if (value == static_cast<std::uint8_t>(catalogue::FileToolKind::Links)) {
            return effective_mode_is(app, 2, 4);
        }
        return app.active_task_panel == value;
    case CatalogKind::RedactSearch: return effective_mode_is(app, 5, 2);
    case CatalogKind::ShowPanel:
        return app.side_panel.open && app.side_panel.selected == static_cast<catalogue::SidePanelKind>(value);
    default: return false;
    }
}

} // namespace quorvane::app::app
