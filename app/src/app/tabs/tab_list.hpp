// The tab list of the application state: making tabs, switching the tab on
// screen, finding the tab of a path, opening a file in a tab and closing a
// tab. All on the interface thread; no operation waits for a worker.
#pragma once

#include "app/src/app/tabs/tab.hpp"

#include <cstdint>
#include <optional>
#include <string>

namespace quorvane::app::app {
struct App;
}

namespace quorvane::app::app::tabs {

// The number of tabs, the active one included.
std::uint64_t tab_count(const App& app);

// Tab `index` (the active one at its index). Stops the program with
// "onglet inactif présent" when a resting slot is empty.
Tab& tab_at(App& app, std::uint64_t index);
const Tab& tab_at(const App& app, std::uint64_t index);

// A blank tab inserted at min(index, count); the active index follows when
// the insertion is at or before it. Returns the position used.
std::uint64_t insert_new_tab(App& app, std::uint64_t index);

// Makes tab `n` the active tab; nothing for the active index, an index out
// of range, while switching is held or while a background tab stands in the
// active position. The leaving tab is put to rest.
void switch_to_tab(App& app, std::uint64_t n);

// Makes the tab with this id the active one (switch_to_tab); false when no
// tab has it or it could not become active.
bool switch_to_tab_with_id(App& app, std::uint64_t id);

enum class TabMatch : std::uint8_t { Idle = 0, Busy = 1, None = 2 };

struct FoundTab {
    std::uint64_t index = 0;
    TabMatch match = TabMatch::None;
};

// The first tab, in list order, whose path names `path`.
FoundTab find_tab_with_path(const App& app, const std::string& path);

// Opens `path` in a tab: switches to a tab already showing or opening it,
// reads it again in a tab left without a document, uses the active tab when
// it is blank and idle, else a new tab after the active one that closes
// itself if the open fails. Nothing without an engine.
void open_path_in_tab(App& app, const std::string& path, std::optional<std::string> password);

// Starts the open job of `path` in `tab` (a previous one abandoned).
void start_open_job(App& app, Tab& tab, const std::string& path, std::optional<std::string> password);

// Closes tab `index`: its jobs are stopped and their threads joined once
// finished; the last tab is replaced by a blank one instead.
void close_tab(App& app, std::uint64_t index);

// Puts an opened document into the tab with a new document serial.
void install_document_in_tab(Tab& tab, core::document::OpenDocument document);

} // namespace quorvane::app::app::tabs
