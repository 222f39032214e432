#include "app/src/app/tabs/reopen.hpp"

#include "app/src/app/app_state.hpp"
#include "app/src/app/stored_values.hpp"
#include "app/src/app/tabs/tab_list.hpp"

#include <algorithm>

namespace quorvane::app::app::tabs {

std::optional<ReopenEntry> parse_open_document_line(std::string_view line) {
    ReopenEntry entry;
    std::string_view path = line;
    if (const std::size_t tab = line.find('\t'); tab != std::string_view::npos) {
        entry.page = parse_stored_u64(line.substr(0, tab)).value_or(0);
        path = line.substr(tab + 1);
    }
    path = trim_stored(path);
    if (path.empty()) {
        return std::nullopt;
    }
    entry.path = std::string(path);
    return entry;
}

ReopenList parse_reopen_list(std::string_view text) {
    ReopenList list;
    const auto lines = stored_raw_lines(text);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i == 0) {
            list.active = parse_stored_u64(lines[0]).value_or(0);
        } else if (auto entry = parse_open_document_line(lines[i])) {
            list.entries.push_back(std::move(*entry));
        }
    }
    return list;
}

void start_tab_open(App& app, Tab& tab, const ReopenEntry& entry) {
    tab.page_after_open = entry.page;
    start_open_job(app, tab, entry.path, std::nullopt);
}

void restore_tab_list(App& app, const ReopenList& list) {
    if (!app.engine.loaded) {
        return;
    }
    const std::uint8_t held = std::exchange(app.tab_switch_held, 1);
    for (const ReopenEntry& entry : list.entries) {
        if (find_tab_with_path(app, entry.path).match == TabMatch::Busy) {
            continue;
        }
        if (!tab_busy(*app.active_tab)) {
            start_tab_open(app, *app.active_tab, entry);
            continue;
        }
        const std::uint64_t position = insert_new_tab(app, tab_count(app));
        start_tab_open(app, tab_at(app, position), entry);
    }
    app.tab_switch_held = held;
    switch_to_tab(app, std::min(list.active, tab_count(app) - 1));
}

} // namespace quorvane::app::app::tabs
