// Page labels: the page numbers a viewer shows in place of page indices
// (i, ii, A-1 …), kept as ranges in the catalog's /PageLabels number tree
// (ISO 32000-2, 12.4.2). Reading them, fitting a list of ranges to a page
// count, packing per-page labels back into ranges, and writing the tree.
#pragma once

#include "core/src/error/core_error.hpp"
#include "core/src/pdf/document.hpp"

#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace quorvane::core::navigation {

// The numbering styles, stored as 0 to 5 in this order. None: the prefix alone.
enum class PageLabelStyle : std::uint8_t {
    Decimal,
    UpperRoman,
    LowerRoman,
    UpperLetters,
    LowerLetters,
    None,
};

// One range of the number tree: the pages from `start_page` (0-based) to the
// page before the next range's start.
struct PageLabelRange {
    std::string prefix{}; // UTF-8; empty when absent
    std::uint64_t start_page = 0;
    std::uint64_t first_number = 1; // at least 1
    PageLabelStyle style = PageLabelStyle::Decimal;
    friend bool operator==(const PageLabelRange&, const PageLabelRange&) = default;
};

// The label of one page.
struct PageLabel {
    std::string prefix{}; // UTF-8
    std::uint64_t number = 1;
    PageLabelStyle style = PageLabelStyle::Decimal;
    friend bool operator==(const PageLabel&, const PageLabel&) = default;
};

// Prefixes keep at most this many characters once normalised.
inline constexpr std::size_t max_page_label_prefix_chars = 200;

// The catalog's /PageLabels number tree as ranges sorted by start page, the
// first range of a start page kept. Walks at most 32 levels of /Kids, each
// node once, and at most 100,000 ranges; pairs whose key is not an integer of
// at least 0 or whose value is not a dictionary are skipped. Never fails: an
// unreadable catalog or tree gives what was read.
[[nodiscard]] std::vector<PageLabelRange> read_page_labels(const pdf::Document& document);

// The ranges that start below `page_count`, prefixes cut to 200 characters, a
// first number 0 read as 1, one range per start page (the later wins), sorted;
// a default range (no prefix, decimal from 1) put first when none starts at
// page 0. An empty result stays empty.
[[nodiscard]] std::vector<PageLabelRange>
normalize_page_label_ranges(std::span<const PageLabelRange> ranges, std::uint64_t page_count);

// One label per page from the normalised ranges: the prefix and style of the
// last range starting at or before the page, the number counted from the
// range's first number (saturating). A page no range covers (when there are
// no ranges) gets no prefix, decimal, and its page number (index + 1).
[[nodiscard]] std::vector<PageLabel>
expand_page_labels(std::span<const PageLabelRange> ranges, std::uint64_t page_count);

// The fewest ranges reproducing per-page labels; an absent label continues the
// current range, and absent labels before the first labelled page are numbered
// so that they lead into it. Normalised for the number of entries.
[[nodiscard]] std::vector<PageLabelRange>
page_labels_to_ranges(std::span<const std::optional<PageLabel>> labels);

// The catalog for change, or DamagedStructure "catalogue illisible : {}".
[[nodiscard]] std::expected<pdf::Dictionary*, error::CoreError>
catalog_dictionary_mut_or_error(pdf::Document& document);

// Replaces the catalog's /PageLabels by one new object holding a /Nums array
// of the ranges in the given order (an empty list removes the entry). The
// object the old entry referred to is deleted first. Fails only when the
// catalog cannot be read for change.
[[nodiscard]] std::expected<void, error::CoreError>
write_page_labels(pdf::Document& document, std::span<const PageLabelRange> ranges);

// After pages were moved, removed, duplicated or inserted: `new_order` holds,
// for each page of the new document, the index of the page of the previous
// order it shows, or none for a new page. Each page keeps the label of the
// page it shows (a new page gets none) and the labels are packed into ranges
// again. A document without labels stays without; when the ranges come out
// the same, nothing is written. Returns whether the labels were rewritten;
// fails only when writing fails.
[[nodiscard]] std::expected<bool, error::CoreError> remap_page_labels(
    pdf::Document& document,
    std::uint64_t previous_count,
    std::span<const std::optional<std::uint64_t>> new_order);

} // namespace quorvane::core::navigation
