// One document tab as the tab strip sees it: built fresh every frame by the
// frame update and lent to the strip.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace quorvane::app::widgets {

struct TabEntry {
    std::optional<std::string_view> hover_text{}; // the full path; none without a file
    std::string_view name{};                      // display name
    std::uint64_t tab_id = 0;                     // unique for the run; ids derive from it
    bool modified = false;
    bool busy = false;          // a document is still being opened into the tab
    bool has_file = false;      // enables show-in-folder and copy-path
    bool accepts_pages = false; // may receive dragged pages
};

} // namespace quorvane::app::widgets
