// Reopening documents in tabs: the documents of the last session (the stored
// "open-document" list) and those handed over by a relaunch.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvane::app::app {
struct App;
}

namespace quorvane::app::app::tabs {

struct Tab;

struct ReopenEntry {
    std::uint64_t page = 0; // the page the tab showed, 0-based
    std::string path{};
    friend bool operator==(const ReopenEntry&, const ReopenEntry&) = default;
};

struct ReopenList {
    std::uint64_t active = 0;
    std::vector<ReopenEntry> entries{};
    friend bool operator==(const ReopenList&, const ReopenList&) = default;
};

// One line after the first: page, TAB, path (a line without a TAB is all
// path, page 0; an unreadable page is 0). None for an empty path.
std::optional<ReopenEntry> parse_open_document_line(std::string_view line);

// The stored list: the active tab's index on the first line (0 when it does
// not read), then one document a line.
ReopenList parse_reopen_list(std::string_view text);

// Starts opening `entry` in `tab`, remembering its page for when it is open.
void start_tab_open(App& app, Tab& tab, const ReopenEntry& entry);

// Opens each entry no tab shows yet (in the active tab when it is blank and
// idle, else in a new tab at the end), then switches to tab
// min(active, count - 1). Nothing without an engine.
void restore_tab_list(App& app, const ReopenList& list);

} // namespace quorvane::app::app::tabs
