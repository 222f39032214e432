// What the status bar's page controls do to the active tab: where the
// previous and next buttons lead (a spread at a time in the two-page view),
// the move of the page field with the list of pages to go back to, and
// whether the document's page labels tell more than the page numbers.
#pragma once

#include "app/src/viewer/page_layout.hpp"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace quorvane::app::app::tabs {
struct Tab;
}

namespace quorvane::app::app::status_bar {

inline constexpr std::size_t max_back_pages = 100;

struct PageStep {
    std::uint64_t target = 0;
    bool enabled = false;
    friend bool operator==(const PageStep&, const PageStep&) = default;
};

[[nodiscard]] PageStep previous_page_step(std::optional<std::uint64_t> current, viewer::ViewLayoutMode view);
[[nodiscard]] PageStep
next_page_step(std::optional<std::uint64_t> current, std::uint64_t page_count, viewer::ViewLayoutMode view);

// Makes `page` the current page and asks the view to scroll to it.
void show_page(tabs::Tab& tab, std::uint64_t page);

// Appends `page` unless the list already ends with it, dropping the oldest
// entry so that the list keeps at most 100.
void push_back_page(std::vector<std::uint64_t>& back, std::uint64_t page);

// Before a move to `page`: the current page, when another, enters the back
// list and the forward list is emptied.
void note_page_left(tabs::Tab& tab, std::uint64_t page);

// The page field's move to `page` (below the page count): the page left
// enters the back list, the forward list is emptied, the view shows it.
void go_to_page_from_field(tabs::Tab& tab, std::uint64_t page);

// Whether some non-empty label differs from its page's number.
[[nodiscard]] bool labels_differ_from_numbers(std::span<const std::string> labels);

// The hint naming the label of `page` ("thumbnail-page-label") when the
// label tells more than the page number (not empty, not the number
// itself); none otherwise.
[[nodiscard]] std::optional<std::string> page_label_hint(std::span<const std::string> labels, std::uint64_t page);

} // namespace quorvane::app::app::status_bar
