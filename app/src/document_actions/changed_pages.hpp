// What a change of a document did to its pages, and the page map it gives:
// for each page before the change, its index after the change when it is
// still there with its content unchanged, or none when it was changed in
// place or removed. Cached page images and page data follow the map; a page
// that no entry names is drawn anew.
#pragma once

#include <cstdint>
#include <optional>
#include <variant>
#include <vector>

namespace quorvane::app::document_actions {

using PageMap = std::vector<std::optional<std::uint64_t>>;

// No map: every page is drawn anew.
struct WholeDocument {};
// The listed pages changed in place (rotation, crop); the others stay.
struct ChangedInPlace {
    std::vector<std::uint64_t> pages{};
};
struct Deleted {
    std::vector<std::uint64_t> pages{};
};
// The listed pages, in list order, now start at `target` (counted among the
// pages that were not listed); the others keep their order.
struct Moved {
    std::vector<std::uint64_t> pages{};
    std::uint64_t target = 0;
};
struct Inserted {
    std::uint64_t position = 0;
    std::uint64_t count = 0;
};
// Each run of consecutive listed pages is followed by its copies.
struct Duplicated {
    std::vector<std::uint64_t> pages{};
};
// A map given as it is; pages beyond its end are drawn anew.
struct GivenPageMap {
    PageMap map{};
};
// Nothing changed: every page keeps its index.
struct NothingChanged {};

using ChangedPages =
    std::variant<WholeDocument, ChangedInPlace, Deleted, Moved, Inserted, Duplicated, GivenPageMap, NothingChanged>;

// The page map of `changed` over a document of `page_count` pages before the
// change; none for WholeDocument. Listed indices at or past the count are
// ignored.
[[nodiscard]] std::optional<PageMap> expand_page_selection(const ChangedPages& changed, std::uint64_t page_count);

} // namespace quorvane::app::document_actions
