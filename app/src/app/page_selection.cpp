#include "app/src/app/page_selection.hpp"

#include <limits>

namespace quorvane::app::app {

PageSelection select_page_range(std::uint64_t start, std::uint64_t count) {
    if (count > std::numeric_limits<std::uint64_t>::max() - start) {
        count = 0;
    }
    PageSelection selection;
    selection.anchor = start;
    selection.has_anchor = count > 0;
    for (std::uint64_t page = start; page < start + count; ++page) {
        selection.pages.insert(selection.pages.end(), page);
    }
    return selection;
}

} // namespace quorvane::app::app
