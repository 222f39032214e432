// The application's own commands: what the menu bar, the tab list, the
// recent-files menu, keyboard shortcuts and automation issue. One byte names
// the command; a parameter byte, a catalogue command or an index completes
// the few that take one. Plain values, copied freely.
#pragma once

#include "app/src/catalogue/catalog_command.hpp"

#include <cstdint>
#include <string>

namespace quorvane::app::document_actions {

enum class AppCommandOp : std::uint8_t {
    ShowAbout = 0,
    ShowWhatsNew = 1,
    ShowPreferences = 2,
    ShowShortcuts = 3,
    OpenWebsite = 4,
    ReportProblem = 5,
    ShowHelpPage = 7,
    StartGuide = 8,
    OpenToolFinder = 9,
    Quit = 10,
    NewDocument = 11,
    Open = 12,
    OpenRecent = 13, // index
    ClearRecent = 14,
    NewTab = 15,
    NextTab = 16,
    PreviousTab = 17,
    SwitchToTab = 18, // index
    Save = 19,
    SaveAs = 20,
    SaveCopy = 21,
    CloseTab = 22,
    Undo = 23,
    Redo = 24,
    SelectPageText = 25,
    Find = 26,
    FindNext = 27,
    FindPrevious = 28,
    SelectAll = 29,
    Deselect = 30,
    Cut = 31,
    Paste = 32,
    Duplicate = 33,
    Delete = 34,
    MoveUp = 35,
    MoveDown = 36,
    Catalog = 37,         // catalog
    SwitchMode = 38,      // carries the AppMode
    ToggleSidePanel = 39, // carries the SidePanelKind
    ToggleInspector = 40,
    GoToPage = 41,
    PreviousPage = 42,
    NextPage = 43,
    FirstPage = 44,
    LastPage = 45,
    Back = 46,
    Forward = 47,
    ToggleFullscreen = 48,
    ToggleReadingMode = 49,
    SetTheme = 50,    // carries 0 system, 1 light, 2 dark
    SetLanguage = 51, // carries 0 fr … 4 it, 255 the system's
    SetUiScale = 52,  // carries the scale step, 0 to 4
    StepUiScale = 53, // carries 1 larger, 0 smaller
    ShowNotifications = 54,
};

inline constexpr std::uint8_t system_language_choice = 255;

struct AppCommand {
    AppCommandOp op = AppCommandOp::ShowAbout;
    std::uint8_t parameter = 0;
    catalogue::CatalogCommand catalog{};
    std::uint64_t index = 0;
};

[[nodiscard]] constexpr AppCommand app_command(AppCommandOp op, std::uint8_t parameter = 0) {
    return AppCommand{op, parameter, {}, 0};
}
[[nodiscard]] constexpr AppCommand catalog_app_command(catalogue::CatalogCommand command) {
    return AppCommand{AppCommandOp::Catalog, 0, command, 0};
}

// The stable dotted identifier: "cmd.edit.undo", "cmd.file.open-recent.3",
// "task.read", "panel.layers", "cmd.view.ui-scale.150", and for a catalogue
// command that command's own identifier.
[[nodiscard]] std::string app_command_automation_id(const AppCommand& command);

// The same command: equal ops and, by op, the same index, the same tool, the
// same parameter (both languages the system's, or the same one).
[[nodiscard]] bool app_commands_equal(const AppCommand& a, const AppCommand& b);

} // namespace quorvane::app::document_actions
