// The central document area of the window: builds the active tab's page
// layout each frame (kept while its inputs stay the same), fits the zoom to
// the view when the tab asks for it, keeps the spot under the pointer in
// place when the zoom changes, and shows the page view inside its scrolling
// area, with the text selection drawn over the pages.
//
// It leaves out link targets, form-field focus and the per-page overlays of
// the tools, which come with those tools.
#pragma once

#include "app/src/app/tabs/tab.hpp"
#include "app/src/document_area/pan_zoom_cursor.hpp"
#include "app/src/jobs/repaint.hpp"
#include "app/src/viewer/page_layout.hpp"

#include <cstdint>
#include <optional>
#include <vector>

namespace quorvane::app::ui {
class Context;
class Ui;
} // namespace quorvane::app::ui

namespace quorvane::app::document_area {

// The smallest and largest zoom factors.
inline constexpr float min_zoom = 0.1f;
inline constexpr float max_zoom = 8.0f;

// What the window tells the document area each frame about the state
// around it.
struct DocumentAreaCaptures {
    // A signature is being placed: the view is shown unturned.
    bool signature_placing = false;
    // The links tool is in use (not in the organize mode, with a document):
    // the view is shown unturned.
    bool links_tool = false;
    // The annotate mode, or the protect mode with a document: the pages'
    // text is not selected with the pointer.
    bool annotate_or_protect = false;
    // The window's temporary pan or zoom gesture holds the pointer.
    bool pan = false;
    // The hand tool is on, and in a mode where it holds the pointer (edit,
    // annotate, form, protect).
    bool hand_tool = false;
    bool hand_tool_hold = false;
    bool organize_mode = false;
    // The pan and zoom keys and drag, for the cursor over the view.
    PanZoomPointer pointer{};
    // The form mode fills the form: its widgets take the pointer.
    bool form_filling = false;
};

// One frame of the active tab's document area, filling `ui`.
void show_document_area(
    app::tabs::Tab& tab,
    ui::Ui& ui,
    const jobs::JobRepaintHandle& repaint,
    const DocumentAreaCaptures& captures = {});

// Sets the tab's zoom to `zoom` clamped to 0.1..8 (a zoom of its own, no
// longer fitted) when that differs from the current one, keeping the screen
// point `anchor` (the centre of the view when none) over the same spot of
// the page.
void set_view_zoom_at_anchor(app::tabs::Tab& tab, std::optional<ui::Vec2> anchor, float zoom);

// Fits the whole page of the shown row into the view from the next frame
// on, centring that row once laid out.
void fit_page_in_view(app::tabs::Tab& tab);

// Reads the page sizes of `document` (A4 for a page the engine cannot
// measure) unless they are known for the document serial `serial`.
void refresh_page_sizes(DocumentView& view, const core::engine::OpenDocumentCore& document, std::uint64_t serial);

// The fit zoom for a view of `visible` size, or none when the view is too
// small (less than 48 after a margin of 32) or the pages have no extent.
std::optional<float> fit_zoom(
    const std::vector<viewer::PageExtent>& page_sizes,
    viewer::ViewLayoutMode layout_mode,
    app::tabs::ZoomMode zoom_mode,
    std::size_t current_page,
    ui::Vec2 visible);

// The page sizes as the view shows them: width and height exchanged when the
// view is turned by an odd number of quarter turns.
std::vector<viewer::PageExtent>
turned_page_sizes(const std::vector<viewer::PageExtent>& page_sizes, std::uint8_t quarter_turns);

// The scroll offset that puts `anchor` back under its screen point in
// `layout`, each axis within 0 .. max(content − visible, 0); none when its
// page is not laid out.
std::optional<ui::Vec2> anchored_scroll_offset(
    const viewer::PageLayout& layout, const viewer::ZoomAnchor& anchor, ui::Rect visible_rect);

} // namespace quorvane::app::document_area
