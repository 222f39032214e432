// Keeping an open document's per-page knowledge in step with page operations.
// The per-page /UserUnit list and the form caches' two per-page byte lists
// are costly to compute, so when pages are removed, inserted or moved they are
// edited the same way instead of being recomputed; a change they cannot follow
// (a list computed for another page count) makes them not computed again. The
// page labels (/PageLabels) are renumbered so that every surviving page keeps
// its label.
#pragma once

#include "core/src/document/open_document.hpp"
#include "core/src/error/core_error.hpp"

#include <cstddef>
#include <cstdint>
#include <expected>
#include <iterator>
#include <limits>
#include <optional>
#include <span>
#include <string_view>
#include <variant>
#include <vector>

namespace quorvane::core::document::page_caches {

// Log target of the page operations.
inline constexpr std::string_view log_target = "quorvane_core::document";

// The engine numbers pages with an int: no page index beyond this reaches it.
inline constexpr std::uint64_t max_engine_index = std::numeric_limits<int>::max();

// One page removed; `index` counts in the numbering before the removal.
struct Removed {
    std::uint64_t index = 0;
    friend bool operator==(const Removed&, const Removed&) = default;
};
// `count` new pages now start at `position`.
struct Inserted {
    std::uint64_t position = 0;
    std::uint64_t count = 0;
    friend bool operator==(const Inserted&, const Inserted&) = default;
};
// The listed pages (indices before the move), in list order, now occupy
// `destination`, `destination` + 1, …; the other pages keep their order.
struct Moved {
    std::uint64_t destination = 0;
    std::vector<std::uint64_t> indices{};
    friend bool operator==(const Moved&, const Moved&) = default;
};

// What a page operation did to the page sequence.
using PageChange = std::variant<Removed, Inserted, Moved>;

// A per-page list of length L after `change`, or none when the change does not
// fit the list (an index or position beyond it, a move listing an index twice
// or running past the end). New entries take `make_new(k)` for the k-th
// inserted page.
template <class T, class MakeNew>
[[nodiscard]] std::optional<std::vector<T>>
apply_page_change(std::vector<T> list, const PageChange& change, MakeNew make_new);

// The page order after `change` of a document of `old_count` pages: one entry
// per page, the page's index before the change, or none for a new page. None
// when the change does not fit the count.
[[nodiscard]] std::optional<std::vector<std::optional<std::uint64_t>>>
new_page_order(std::uint64_t old_count, const PageChange& change);

// Edits each computed per-page list of `document` after `change`: the
// /UserUnit list first (new pages take `inserted_user_units` in order, 1.0
// beyond them), then, under the form state's mutex, the two byte lists (new
// pages 0). A list the change does not fit becomes not computed. Cannot fail.
void refresh_page_caches(
    OpenDocument& document,
    const PageChange& change,
    std::optional<std::span<const float>> inserted_user_units = std::nullopt);

// Renumbers the page labels after `change` (the document had `old_count`
// pages before it) so that every page keeps the label it had; new pages
// continue the range they fall into. Nothing is done for a document without
// labels or a change that does not fit `old_count`; nothing is written when
// the labels come out the same. Failures are logged ("étiquettes de pages non
// mises à jour : {}") and otherwise ignored. Takes the engine lock itself,
// only for its engine steps; the caller must not hold it across the call
// when other threads are to go on meanwhile.
void update_page_labels(OpenDocument& document, std::uint64_t old_count, const PageChange& change);

// True when the document has a page and the engine reports a non-empty label
// for its first page. Takes the engine lock.
[[nodiscard]] bool document_has_page_labels(const OpenDocument& document);

// The indices as the engine's signed 32-bit page indices, in order, or
// PageOutOfRange with the first index above 2,147,483,647 and `page_count`.
[[nodiscard]] std::expected<std::vector<int>, error::CoreError>
engine_page_indices(std::span<const std::uint64_t> indices, std::uint64_t page_count);

// Whether a move of `indices` to `destination` fits a sequence of `length`
// pages: every index below it, none twice, destination + count at most it.
[[nodiscard]] bool
move_fits(std::span<const std::uint64_t> indices, std::uint64_t destination, std::uint64_t length);

template <class T, class MakeNew>
std::optional<std::vector<T>>
apply_page_change(std::vector<T> list, const PageChange& change, MakeNew make_new) {
    const std::uint64_t length = list.size();
    if (const auto* removed = std::get_if<Removed>(&change)) {
        if (removed->index >= length) {
            return std::nullopt;
        }
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(removed->index));
        return list;
    }
    if (const auto* inserted = std::get_if<Inserted>(&change)) {
        if (inserted->position > length || inserted->count > list.max_size() - length) {
            return std::nullopt;
        }
        std::vector<T> added;
        added.reserve(static_cast<std::size_t>(inserted->count));
        for (std::uint64_t k = 0; k < inserted->count; ++k) {
            added.push_back(make_new(k));
        }
        list.insert(
            list.begin() + static_cast<std::ptrdiff_t>(inserted->position),
            std::make_move_iterator(added.begin()),
            std::make_move_iterator(added.end()));
        return list;
    }
    const Moved& moved = std::get<Moved>(change);
    if (!move_fits(moved.indices, moved.destination, length)) {
        return std::nullopt;
    }
    std::vector<bool> is_moved(list.size(), false);
    for (const std::uint64_t index : moved.indices) {
        is_moved[index] = true;
    }
    std::vector<T> result;
    result.reserve(list.size());
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (!is_moved[i]) {
            result.push_back(std::move(list[i]));
        }
    }
    std::vector<T> block;
    block.reserve(moved.indices.size());
    for (const std::uint64_t index : moved.indices) {
        block.push_back(std::move(list[index]));
    }
    result.insert(
        result.begin() + static_cast<std::ptrdiff_t>(moved.destination),
        std::make_move_iterator(block.begin()),
        std::make_move_iterator(block.end()));
    return result;
}

} // namespace quorvane::core::document::page_caches
