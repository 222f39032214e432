// A page selection made of a run of consecutive pages, as the document
// actions and the page organiser build it.
#pragma once

#include <cstdint>
#include <set>

namespace quorvane::app::app {

struct PageSelection {
    bool has_anchor = false;
    std::uint64_t anchor = 0;       // page index
    std::set<std::uint64_t> pages{}; // zero-based page indices
};

// Pages start .. start + count - 1, anchored at `start`; a count whose end
// would overflow counts as 0.
PageSelection select_page_range(std::uint64_t start, std::uint64_t count);

} // namespace quorvane::app::app
