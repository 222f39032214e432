// Scrolling decisions of the page view that outlive one frame: the page
// flip of the single-page mode when the wheel keeps turning at the top or
// bottom of a page, and the settling of a go-to-page while the view scrolls
// towards it. Pure functions over the state they are given.
#pragma once

#include "app/src/app/tabs/tab.hpp"
#include "app/src/document_area/document_view.hpp"
#include "app/src/ui/input.hpp"
#include "app/src/ui/types.hpp"

#include <cstdint>
#include <optional>
#include <span>

namespace quorvane::app::document_area {

// Wheel movement at the edge of a page that flips to the next one, and the
// shortest time between two flips.
inline constexpr float flip_distance = 24.0f;
inline constexpr double flip_interval = 0.2;

// The vertical wheel distance of `events` in pixels (lines 40 px, pages
// 400 px), leaving out the events made with Ctrl or the command key, which
// zoom; negative towards later content.
[[nodiscard]] float wheel_flip_distance(std::span<const ui::Event> events);

struct WheelFlipView {
    float wheel = 0.0f; // this frame's distance, negative downwards
    float scroll_y = 0.0f;
    float content_height = 0.0f;
    float viewport_height = 0.0f;
    std::uint64_t current_page = 0;
    std::uint64_t page_count = 0;
    double now = 0.0;
};

struct PageFlip {
    std::uint64_t page = 0;
    bool backward = false; // the page is shown from its bottom, reading upward
};

// Adds the frame's wheel to the accumulator at the edge the wheel pushes
// against (restarting it when the direction turns, clearing it elsewhere)
// and flips once it reaches 24 px, at most every 0.2 s.
[[nodiscard]] std::optional<PageFlip> wheel_page_flip(WheelFlipState& state, const WheelFlipView& view);

// The page the view treats as shown after this frame, settling a go-to-page
// on the way: once the viewer reports a page of the target's row, or the
// view stopped scrolling, the go-to is settled; until then the target is
// the shown page (the page field does not count through the pages passed).
// Outside a go-to, the page the viewer reported, or `previous` when it
// reported none.
[[nodiscard]] std::optional<std::uint64_t> settle_go_to(
    app::tabs::PageScroll& go_to,
    app::tabs::ViewLayoutMode mode,
    std::optional<std::uint64_t> reported,
    std::optional<std::uint64_t> previous,
    ui::Vec2 scroll_offset);

// After a fit of the whole page: the spot that centres the row of the shown
// page horizontally and puts the top of its tallest page 16 px below the
// top of `viewport` (the pair starting at an even page in the two-pages
// mode; page 0 when none is shown). None without a viewport, a positive
// scale or pages, or when the row is not laid out.
[[nodiscard]] std::optional<viewer::ZoomAnchor> fit_centring_anchor(
    const viewer::PageLayout& layout,
    app::tabs::ViewLayoutMode mode,
    std::optional<std::uint64_t> shown_page,
    ui::Rect viewport);

} // namespace quorvane::app::document_area
