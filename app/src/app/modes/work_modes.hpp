// The six work modes of the window and the panel shown inside a mode: what
// the tool bar, the side panels, the inspector and the availability of
// commands ask about, the switch from one mode to another with the leaving
// of the old mode's panel, and the closing of the active task panel.
#pragma once

#include "app/src/catalogue/catalog_command.hpp"

#include <cstdint>
#include <optional>
#include <string_view>

namespace quorvane::app::app {

struct App;
enum class AppMode : std::uint8_t;

// (group, panel): 0 read; 1 annotate (the annotation tool); 2 edit (0 text
// and objects, 1 add text, 2 find and replace, 3 form design, 4 links);
// 3 form (0 fill, 1 sign, 3 add text); 4 organize (the page tool, 255 none);
// 5 protect (0 none, 1 redaction marking, 2 redaction search, 3 protection,
// 4 sanitising); 6 hand (the mode in which the hand tool is chosen).
struct WorkspacePanel {
    std::uint8_t group = 0;
    std::uint8_t panel = 255;
    friend bool operator==(const WorkspacePanel&, const WorkspacePanel&) = default;
};

inline constexpr std::uint8_t no_task_panel = 255;
inline constexpr std::uint8_t no_page_tool = 255;

// "Read", "Edit", "Annotate", "Organize", "Form", "Protect".
std::string_view app_mode_name(AppMode mode);

// The panel the window shows now.
WorkspacePanel effective_ui_mode(const App& app);

// Leaves the old mode cleanly and enters `mode`; nothing when it is the
// current one. Writes "mode {name}" to the journal.
void switch_app_mode(App& app, AppMode mode);

// Leaves the panel effective_ui_mode reports, staying in the mode.
void leave_workspace_panel(App& app);

// Closes the active task panel.
void close_task_panel(App& app);

// Ends the tool interaction in progress and closes the task panel.
// Reduced for now: the tools' drags, placements and text entries come with
// the tools; closing the task panel is what there is to end.
void cancel_active_tool_interaction(App& app);

// The same tool: the same kind and, for the kinds whose payload picks a tool
// (pointer, page tool, view, view rotation, annotation, file, form, side
// panel, and the object commands with a payload), the same payload.
bool same_tool_kind(catalogue::CatalogCommand a, catalogue::CatalogCommand b);

} // namespace quorvane::app::app
