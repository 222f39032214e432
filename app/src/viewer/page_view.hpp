// The page view: draws the pages of the active document frame by frame
// inside the document area's scrolling area. It turns the layout into screen
// rectangles, decides which pages are visible, paints each one (shadows,
// tone background, page image from the texture cache, border), hands each
// painted page back through a callback for the overlays, carries out the
// scroll requests left in the view state, reports the current page, asks
// for the rows just outside the view in advance, and scrolls by itself while
// the pointer is held near an edge during a drag. Interface thread only.
#pragma once

#include "app/src/textures/texture_cache.hpp"
#include "app/src/ui/function_ref.hpp"
#include "app/src/ui/types.hpp"
#include "app/src/viewer/page_layout.hpp"

#include <cstdint>
#include <optional>
#include <vector>

namespace quorvane::core::engine {
struct OpenDocumentCore;
}

namespace quorvane::app::ui {
class Context;
class Painter;
class Ui;
struct Color32;
} // namespace quorvane::app::ui

namespace quorvane::app::viewer {

struct VisiblePage {
    std::uint64_t page = 0;
    ui::Rect rect{};
};

// A place of a page to bring into view.
struct ScrollTarget {
    enum class Kind : std::uint8_t { PageRect = 0, PageFractions = 1, PagePoint = 2 };
    std::uint64_t page = 0;
    Kind kind = Kind::PagePoint;
    // PageRect: x0, y0, x1, y1 in points of the displayed page; PageFractions:
    // fractions 0..1 of its width and height. Both as the page stands before
    // the view's turn: the page view carries them through the turn.
    ui::Rect area{};
    // PagePoint: y in points from the top, x when known, or the page's corner.
    float y = 0.0f;
    std::optional<float> x{};
    bool page_corner = false;
};

// The page-view fields of a tab.
struct PageViewState {
    std::optional<std::uint64_t> scroll_to_page{};
    std::vector<VisiblePage> visible_pages{};
    ui::Rect visible_rect{};
    PageLayout layout{};
    std::optional<ScrollTarget> scroll_target{};
    ui::Vec2 scroll_offset{};
    ui::Vec2 pending_scroll{};
    float page_scroll = 0.0f; // screens to scroll, positive towards later pages
};

// Where a scroll target sends the scrolling area: the rectangle to bring
// into view and how to align it (none: the least movement).
struct ScrollRequest {
    ui::Rect rect{};
    std::optional<ui::Align> align{};
};

// The request for `target` on a page drawn at `page_rect` with the view
// turned by `quarter_turns` clockwise; `page_size` is the page's size in
// points before the view's turn. Positions of the target are points (or
// fractions) of the page as it stands unturned, so the request lands where
// the overlays draw the same place.
ScrollRequest scroll_target_request(
    const ScrollTarget& target, ui::Rect page_rect, PageExtent page_size, std::uint8_t quarter_turns);

// What the document area hands to one frame of the page view.
struct PageViewFrame {
    PageViewState& view;
    float page_scroll = 0.0f;
    float pixels_per_point = 1.0f;
    float zoom = points_to_pixels; // the layout's
    std::optional<std::uint64_t>& current_page;  // written
    std::optional<std::uint64_t> named_current{}; // used when the whole layout fits
    std::uint64_t page_count = 0;
    const core::engine::OpenDocumentCore& document;
    textures::TextureCache& cache;
    std::uint8_t rotation = 0; // quarter turns clockwise, low two bits
    ui::FunctionRef<void(ui::Painter&, std::uint64_t, ui::Rect)> page_callback;
};

// One frame of the page view, drawn into `ui` (the scrolling area's content).
void show_page_view(PageViewFrame& frame, ui::Ui& ui);

// The screen rectangle of `page` with the content laid out in
// `content_rect`, aligned to physical pixels; none outside the layout.
std::optional<ui::Rect> page_rect_in_layout(
    const PageLayout& layout, ui::Rect content_rect, std::uint64_t page, float pixels_per_point);

// Paints `texture` into `rect` with its image turned clockwise.
void paint_rotated_texture(
    ui::Painter& painter, ui::TextureId texture, ui::Rect rect, ui::Rect uv, std::uint8_t quarter_turns);

// Adds an automatic scroll step to pending_scroll while the pointer is near
// an edge of the visible rectangle (the document area calls it during drags).
void view_edge_autoscroll(
    PageViewState& view, ui::Context& ctx, bool allow_horizontal, float edge_margin);

// The background of a page under a tone (255: none).
ui::Color32 page_tone_background(std::uint8_t tone);

// The row of the page at the middle of the view, as the current page.
std::optional<std::uint64_t>
current_page_at(const PageLayout& layout, ui::Rect visible_rect, ui::Vec2 origin);

} // namespace quorvane::app::viewer
