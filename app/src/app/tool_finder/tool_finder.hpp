// The tool finder: a panel docked on the window's left edge with a search
// field over every tool, command and setting of the program, ranked as the
// user types, run with the mouse or the keyboard. The host searches (with a
// cache keyed by the query and the language), moves the highlight with the
// arrow keys, places the panel and carries out what the user chose; the
// chosen entry itself runs in the frame update, after the drawing.
#pragma once

#include "app/src/app/tool_finder/tool_finder_state.hpp"

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace quorvane::app::ui {
class Context;
}

namespace quorvane::app::app {
struct App;
}

namespace quorvane::app::app::tool_finder {

// What the finder's contents ask for: run an entry, close the finder, or
// clear the search.
struct FinderAction {
    enum class Kind : std::uint8_t { Run = 0, Close = 1, Clear = 2 };
    Kind kind = Kind::Clear;
    const catalogue::CatalogEntry* entry = nullptr;
};

// The ranked entries for the state's query in `language`: the cached ones
// when the cache was made for the same query and language, else a new
// search stored in the cache.
const std::vector<const catalogue::CatalogEntry*>& finder_entries(
    ToolFinderState& state, i18n::UiLanguage language);

// A query is blank when its search form is empty (only spaces and
// punctuation).
[[nodiscard]] bool finder_query_blank(std::string_view query);

// One step down, then one step up, each wrapping around `count` results;
// then the highlight is brought back to 0 when it is not below `count`.
void step_finder_selection(std::uint64_t& selected, std::size_t count, bool down, bool up);

// The panel's width: 0.66 of the available width within 280..400 points,
// never wider than the available width.
[[nodiscard]] float finder_panel_width(float available);

// Carries out the actions in order.
void apply_finder_actions(App& app, const std::vector<FinderAction>& actions);

void open_tool_finder(App& app);
void close_tool_finder(App& app);

// The finder's host, once per frame while the finder is open: search,
// arrow keys and Enter (while the search field has the focus), the panel
// and its contents, then the actions.
void tool_finder_hook(App& app, ui::Context& ctx);

// The frame update's share: runs the entry chosen in the last drawing and
// remembers its tool; with no dialog, menu, pop-up or other text field
// holding the keyboard, Escape closes the finder and Ctrl+K opens it (or
// gives its field the focus again).
void run_tool_finder_step(App& app, ui::Context& ctx);

// Runs a catalogue entry: its menu command, or its catalogue command with
// the availability test.
void run_catalogue_entry(App& app, const catalogue::CatalogEntry& entry, ui::Context& ctx);

} // namespace quorvane::app::app::tool_finder
