#include "app/src/app/strip_commands.hpp"

#include "app/src/app/app_state.hpp"
#include "app/src/app/app_update.hpp"
#include "app/src/app/modes/work_modes.hpp"
#include "app/src/app/toast_actions.hpp"
#include "app/src/diagnostics/journal_action.hpp"
#include "app/src/tool_spec/mode_strip.hpp"

#include <utility>

namespace quorvane::app::app {

namespace {

using catalogue::CatalogCommand;
using catalogue::CatalogKind;
using document_actions::UnavailableReason;

constexpr std::uint8_t links_panel = static_cast<std::uint8_t>(catalogue::FileToolKind::Links);

bool mode_offers(std::uint8_t mode, CatalogCommand command) {
    const tool_spec::ModeStrip& strip = tool_spec::mode_strip(mode);
    for (const auto* items : {&strip.main, &strip.extras}) {
        for (const tool_spec::StripItem& item : *items) {
            if (const auto* entry = std::get_if<tool_spec::StripEntry>(&item)) {
                if (entry->command == command) {
                    return true;
                }
            } else {
                for (const tool_spec::StripEntry& member : std::get<tool_spec::StripGroup>(item).members) {
                    if (member.command == command) {
                        return true;
                    }
                }
            }
        }
    }
    return false;
}

// The mode in which a command is used: the mode of its strip button, else
// the mode its row lives in; none for commands of every mode.
std::optional<AppMode> command_mode(CatalogCommand command) {
    const tool_spec::ToolSpec* tool = tool_spec::find_tool_spec(command);
    if (tool == nullptr) {
        return std::nullopt;
    }
    if (tool->button) {
        return tool->button->mode;
    }
    return tool->section.mode;
}

bool hand_tool_mode(AppMode mode) {
    return mode == AppMode::Edit || mode == AppMode::Annotate || mode == AppMode::Form ||
           mode == AppMode::Protect;
}

bool simple_interface(const App& app) {
    return app.preferences.interface_level == preferences::InterfaceLevel::Simple;
}

bool annotate_checked(const App& app, std::uint8_t tool) {
    if (simple_interface(app) && hand_tool_mode(app.mode)) {
        return false;
    }
    if (app.mode == AppMode::Protect) {
        const WorkspacePanel panel = effective_ui_mode(app);
        if (panel == WorkspacePanel{5, 3} || panel == WorkspacePanel{5, 4}) {
            return false;
        }
    }
    return app.active_tab->annotation_tool == tool;
}

} // namespace

bool on_screen_tool_active(const App& app) {
    return app.signature_placement_state != 0;
}

std::optional<UnavailableReason>
check_command_available(const App& app, CatalogCommand command, std::uint8_t /*origin*/) {
    if (!main_window_has_input(app)) {
        return UnavailableReason::QuestionOpen;
    }
    if (!app.engine.loaded) {
        return UnavailableReason::Engine;
    }
    if (!app.active_tab->document && catalogue::kind_of(command) != CatalogKind::AllTools) {
        return UnavailableReason::NoDocument;
    }
    if (on_screen_tool_active(app)) {
        return UnavailableReason::OnScreen;
    }
    return std::nullopt;
}

bool apply_tool_spec(App& app, CatalogCommand command) {
    const CatalogKind kind = catalogue::kind_of(command);
    switch (kind) {
    case CatalogKind::Pointer:
    case CatalogKind::Annotate:
    case CatalogKind::PageTool:
    case CatalogKind::File:
    case CatalogKind::EditText:
        break;
    default:
        return false;
    }
    if (!mode_offers(static_cast<std::uint8_t>(app.mode), command)) {
        if (const std::optional<AppMode> mode = command_mode(command)) {
            switch_app_mode(app, *mode);
        }
    }
    cancel_active_tool_interaction(app);
    tabs::Tab& tab = *app.active_tab;
    switch (kind) {
    case CatalogKind::Pointer:
        app.hand_tool = command.argument == static_cast<std::uint8_t>(catalogue::PointerKind::Hand);
        break;
    case CatalogKind::Annotate:
        app.hand_tool = false;
        tab.annotation_tool = command.argument;
        break;
    case CatalogKind::PageTool:
        app.hand_tool = false;
        tab.page_tool = command.argument;
        break;
    case CatalogKind::File:
        app.active_task_panel = command.argument;
        break;
    case CatalogKind::EditText:
        app.hand_tool = false;
        break;
    default:
        break;
    }
    return true;
}

bool command_checked_state(const App& app, CatalogCommand command) {
    if (command.kind < catalogue::first_kind_tag) {
        return false;
    }
    const tabs::Tab& tab = *app.active_tab;
    const WorkspacePanel panel = effective_ui_mode(app);
    switch (catalogue::kind_of(command)) {
    case CatalogKind::Pointer:
        if ((command.argument & 1) != 0) {
            return simple_interface(app) && hand_tool_mode(app.mode);
        }
        if (app.mode == AppMode::Form) {
            return panel == WorkspacePanel{3, 0};
        }
        return !simple_interface(app);
    case CatalogKind::PageTool:
        return app.mode == AppMode::Organize && tab.page_tool == command.argument;
    case CatalogKind::FitWidth:
        return tab.zoom_mode == tabs::ZoomMode::FitWidth;
    case CatalogKind::FitPage:
        return tab.zoom_mode == tabs::ZoomMode::FitPage;
    case CatalogKind::View:
        return static_cast<std::uint8_t>(tab.view_mode) == command.argument;
    case CatalogKind::EditText:
        return panel == WorkspacePanel{2, 0};
    case CatalogKind::Annotate:
        return annotate_checked(app, command.argument);
    case CatalogKind::File:
        if (command.argument == links_panel) {
            return panel == WorkspacePanel{2, 4};
        }
        return app.active_task_panel == command.argument;
    case CatalogKind::ShowPanel:
        return app.side_panel.open && app.side_panel.selected &&
               static_cast<std::uint8_t>(*app.side_panel.selected) == command.argument;
    default:
        return false;
    }
}

void run_catalog_command(App& app, CatalogCommand command) {
    diagnostics::journal_action("commande {}", catalogue::command_text(command));
    if (const auto reason = check_command_available(app, command, tool_bar_origin)) {
        toast_unavailable_reason(app, document_actions::unavailable_reason_id(*reason));
        return;
    }
    if (!apply_tool_spec(app, command)) {
        toast_unavailable_reason(app, document_actions::command_not_ready_id);
    }
}

void queue_strip_command(App& app, CatalogCommand command) {
    app.queued_strip_commands.push_back(command);
}

void run_strip_commands(App& app) {
    std::vector<CatalogCommand> commands = std::exchange(app.queued_strip_commands, {});
    for (const CatalogCommand command : commands) {
        run_catalog_command(app, command);
    }
}

} // namespace quorvane::app::app
