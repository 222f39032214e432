// Page lists turned into text for the user, and page positions carried over
// a change of page order.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace quorvane::app::app {

// For a document of `count` pages after a change, each entry of `order`
// naming the old index a new position holds (none for a new page): the new
// position of every old index below `count`, none for an old page no
// position names. The later position wins when two name one old index.
[[nodiscard]] std::vector<std::optional<std::uint64_t>>
invert_page_mapping(std::uint64_t count, const std::vector<std::optional<std::uint64_t>>& order);

// Whether every page of a document of `count` pages is listed; repeated
// and out-of-range indices are ignored, and a document without pages is
// covered by any list.
[[nodiscard]] bool selection_covers_all_pages(std::uint64_t count, const std::vector<std::uint64_t>& pages);

// The listed indices sorted without repetitions and grouped into runs of
// consecutive pages, each run as its first and last page number (from 1).
[[nodiscard]] std::vector<std::pair<std::uint64_t, std::uint64_t>>
page_number_ranges(const std::vector<std::uint64_t>& pages);

// The page numbers of the list as the user reads them: "1 to 3, 5 and 6";
// two consecutive pages are named one by one, and past four items the list
// stops with "…". Empty for an empty list.
[[nodiscard]] std::string format_page_number_list(const std::vector<std::uint64_t>& pages);

// The warning about fields given new names whose scripts could not follow
// them: the first three names quoted, "…" when there are more; none for no
// name.
[[nodiscard]] std::optional<std::string> list_skipped_file_names(const std::vector<std::string>& names);

} // namespace quorvane::app::app
