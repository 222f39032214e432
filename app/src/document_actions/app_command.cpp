#include "app/src/document_actions/app_command.hpp"

#include "app/src/app/modes/work_modes.hpp"

#include <fmt/format.h>

#include <array>
#include <span>
#include <string_view>

namespace quorvane::app::document_actions {

namespace {

struct Fixed {
    AppCommandOp op;
    std::string_view group;
    std::string_view name;
};

constexpr Fixed fixed_ids[] = {
    {AppCommandOp::ShowAbout, "help", "about"},
    {AppCommandOp::ShowWhatsNew, "help", "whats-new"},
    {AppCommandOp::ShowShortcuts, "help", "shortcuts"},
    {AppCommandOp::OpenWebsite, "help", "website"},
    {AppCommandOp::ReportProblem, "help", "report-problem"},
    {AppCommandOp::ShowHelpPage, "help", "help"},
    {AppCommandOp::StartGuide, "help", "guide"},
    {AppCommandOp::ShowPreferences, "app", "preferences"},
    {AppCommandOp::Quit, "app", "quit"},
    {AppCommandOp::OpenToolFinder, "tools", "find-tool"},
    {AppCommandOp::NewDocument, "file", "new"},
    {AppCommandOp::Open, "file", "open"},
    {AppCommandOp::ClearRecent, "file", "clear-recent"},
    {AppCommandOp::Save, "file", "save"},
    {AppCommandOp::SaveAs, "file", "save-as"},
    {AppCommandOp::SaveCopy, "file", "save-copy"},
    {AppCommandOp::CloseTab, "file", "close"},
    {AppCommandOp::NewTab, "window", "new-tab"},
    {AppCommandOp::NextTab, "window", "next-tab"},
    {AppCommandOp::PreviousTab, "window", "previous-tab"},
    {AppCommandOp::ShowNotifications, "window", "notifications"},
    {AppCommandOp::Undo, "edit", "undo"},
    {AppCommandOp::Redo, "edit", "redo"},
    {AppCommandOp::SelectPageText, "edit", "select-page-text"},
    {AppCommandOp::Find, "edit", "find"},
    {AppCommandOp::FindNext, "edit", "find-next"},
    {AppCommandOp::FindPrevious, "edit", "find-previous"},
    {AppCommandOp::Cut, "edit", "cut"},
    {AppCommandOp::Paste, "edit", "paste"},
    {AppCommandOp::Duplicate, "edit", "duplicate"},
    {AppCommandOp::Delete, "edit", "delete"},
    {AppCommandOp::SelectAll, "pages", "select-all"},
    {AppCommandOp::Deselect, "pages", "deselect"},
    {AppCommandOp::MoveUp, "pages", "move-up"},
    {AppCommandOp::MoveDown, "pages", "move-down"},
    {AppCommandOp::ToggleInspector, "view", "inspector"},
    {AppCommandOp::ToggleFullscreen, "view", "fullscreen"},
    {AppCommandOp::ToggleReadingMode, "view", "reading-mode"},
    {AppCommandOp::GoToPage, "nav", "go-to-page"},
    {AppCommandOp::PreviousPage, "nav", "previous-page"},
    {AppCommandOp::NextPage, "nav", "next-page"},
    {AppCommandOp::FirstPage, "nav", "first-page"},
    {AppCommandOp::LastPage, "nav", "last-page"},
    {AppCommandOp::Back, "nav", "back"},
    {AppCommandOp::Forward, "nav", "forward"},
};

constexpr std::array<std::string_view, 6> task_names{"read", "edit", "comment", "pages", "fill-sign", "protect"};
constexpr std::array<std::string_view, 9> panel_names{
    "thumbnails", "bookmarks", "results", "replace", "comments", "signatures", "attachments", "layers", "accessibility"};
constexpr std::array<std::string_view, 3> theme_names{"system", "light", "dark"};
constexpr std::array<std::string_view, 5> language_codes{"fr", "en", "de", "es", "it"};

std::string_view at_or_unknown(std::span<const std::string_view> names, std::uint8_t i) {
    return i < names.size() ? names[i] : std::string_view{"unknown"};
}

} // namespace

std::string app_command_automation_id(const AppCommand& command) {
    for (const Fixed& f : fixed_ids) {
        if (f.op == command.op) {
            return fmt::format("cmd.{}.{}", f.group, f.name);
        }
    }
    switch (command.op) {
    case AppCommandOp::OpenRecent:
        return fmt::format("cmd.file.open-recent.{}", command.index + 1);
    case AppCommandOp::SwitchToTab:
        return fmt::format("cmd.window.tab.{}", command.index + 1);
    case AppCommandOp::Catalog:
        return catalogue::command_automation_id(command.catalog);
    case AppCommandOp::SwitchMode:
        return fmt::format("task.{}", at_or_unknown(task_names, command.parameter));
    case AppCommandOp::ToggleSidePanel:
        return fmt::format("panel.{}", at_or_unknown(panel_names, command.parameter));
    case AppCommandOp::SetTheme:
        return fmt::format("cmd.view.theme.{}", at_or_unknown(theme_names, command.parameter));
    case AppCommandOp::SetLanguage:
        return fmt::format(
            "cmd.view.language.{}",
            command.parameter == system_language_choice ? std::string_view{"system"}
                                                        : at_or_unknown(language_codes, command.parameter));
    case AppCommandOp::SetUiScale:
        return fmt::format("cmd.view.ui-scale.{}", command.parameter * 25 + 100);
    case AppCommandOp::StepUiScale:
        return command.parameter != 0 ? "cmd.view.ui-scale-up" : "cmd.view.ui-scale-down";
    default:
        return fmt::format("cmd.unknown.{}", static_cast<unsigned>(command.op));
    }
}

bool app_commands_equal(const AppCommand& a, const AppCommand& b) {
    if (a.op != b.op) {
        return false;
    }
    switch (a.op) {
    case AppCommandOp::OpenRecent:
    case AppCommandOp::SwitchToTab:
        return a.index == b.index;
    case AppCommandOp::Catalog:
        return app::same_tool_kind(a.catalog, b.catalog);
    case AppCommandOp::SwitchMode:
    case AppCommandOp::ToggleSidePanel:
    case AppCommandOp::SetTheme:
    case AppCommandOp::SetUiScale:
    case AppCommandOp::StepUiScale:
    case AppCommandOp::SetLanguage:
        return a.parameter == b.parameter;
    default:
        return true;
    }
}

} // namespace quorvane::app::document_actions
