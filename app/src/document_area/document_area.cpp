#include "app/src/document_area/document_area.hpp"

#include "app/src/document_area/page_interaction.hpp"
#include "app/src/document_area/view_scrolling.hpp"
#include "app/src/widgets/hand_cursor.hpp"

#include "app/src/text_selection/page_selection_view.hpp"

#include "app/src/ui/context.hpp"
#include "app/src/ui/scroll_area.hpp"
#include "app/src/ui/ui_builder.hpp"
#include "core/src/engine/page_queries.hpp"

#include <algorithm>
#include <cmath>

namespace quorvane::app::document_area {

namespace tabs = app::tabs;

namespace {

using tabs::ZoomMode;
using viewer::PageExtent;
using viewer::ViewLayoutMode;

// The view's margin that a fitted page keeps free, and the smallest room
// left for pages below which the zoom is not fitted.
constexpr float fit_margin = 32.0f;
constexpr float fit_min_room = 48.0f;
// A page whose size the engine cannot tell is shown as an A4 page.
constexpr PageExtent unknown_page_size{595.0f, 842.0f};

// The zoom asked this pass by Ctrl + wheel or a pinch over the view, and
// the screen point it keeps in place. The zoom keys belong to the window's
// key handling.
std::optional<std::pair<float, ui::Vec2>> zoom_request(const ui::Context& ctx, float zoom, ui::Rect visible) {
    const ui::InputState& input = ctx.input();
    const auto pointer = input.pointer.latest_pos;
    if (input.zoom_delta != 1.0f && pointer && visible.contains(*pointer)) {
        return std::pair{zoom * input.zoom_delta, *pointer};
    }
    return std::nullopt;
}

void zoom_at(tabs::Tab& tab, ui::Rect visible, ui::Vec2 point, float requested) {
    const float zoom = std::clamp(requested, min_zoom, max_zoom);
    if (zoom == tab.zoom) {
        return;
    }
    DocumentView& view = tab.view;
    view.pending_anchor = viewer::viewer_layout_anchor(
        view.pending_anchor, view.page_view.layout, view.page_view.scroll_offset, visible, point);
    tab.zoom = zoom;
    tab.zoom_mode = ZoomMode::Scale;
}

void apply_zoom_input(tabs::Tab& tab, const ui::Context& ctx, ui::Rect visible) {
    if (const auto request = zoom_request(ctx, tab.zoom, visible)) {
        zoom_at(tab, visible, request->second, request->first);
    }
}

} // namespace

void refresh_page_sizes(DocumentView& view, const core::engine::OpenDocumentCore& document, std::uint64_t serial) {
    if (view.sizes_known && view.sizes_of_serial == serial) {
        return;
    }
    const std::uint64_t count = core::engine::document_page_count(document);
    view.page_sizes.clear();
    view.page_sizes.reserve(count);
    for (std::uint64_t i = 0; i < count; ++i) {
        const auto size = core::engine::page_size_points(document, i);
        view.page_sizes.push_back(size ? PageExtent{size->width, size->height} : unknown_page_size);
    }
    view.sizes_of_serial = serial;
    view.sizes_known = true;
}

std::optional<float> fit_zoom(
    const std::vector<PageExtent>& page_sizes,
    ViewLayoutMode layout_mode,
    ZoomMode zoom_mode,
    std::size_t current_page,
    ui::Vec2 visible) {
    const ui::Vec2 room{visible.x - fit_margin, visible.y - fit_margin};
    if (page_sizes.empty() || !(room.x >= fit_min_room) || !(room.y >= fit_min_room) ||
        zoom_mode == ZoomMode::Scale) {
        return std::nullopt;
    }
    const std::size_t count = page_sizes.size();
    const std::size_t current = std::min(current_page, count - 1);
    const std::size_t per_row = layout_mode == ViewLayoutMode::TwoPages ? 2 : 1;
    const auto row_sums = [&](std::size_t first) {
        const std::size_t end = std::min(first + per_row, count);
        float widths = 0.0f;
        float tallest = 0.0f;
        for (std::size_t i = first; i < end; ++i) {
            widths += page_sizes[i].width;
            tallest = std::max(tallest, page_sizes[i].height);
        }
        return std::tuple{widths, tallest, static_cast<float>(end - first)};
    };
    float zoom = 0.0f;
    if (zoom_mode == ZoomMode::FitPage) {
        const std::size_t first =
            layout_mode == ViewLayoutMode::TwoPages ? current - current % 2 : current;
        const auto [widths, tallest, n] =
            layout_mode == ViewLayoutMode::TwoPages ? row_sums(first)
                                                    : std::tuple{page_sizes[first].width, page_sizes[first].height, 1.0f};
        if (widths <= 0.0f || tallest <= 0.0f) {
            return std::nullopt;
        }
        zoom = std::min(
            std::max(room.x - 16.0f * (n - 1.0f), 1.0f) / (widths * viewer::points_to_pixels),
            std::max(room.y, 1.0f) / (tallest * viewer::points_to_pixels));
    } else {
        float widest = 0.0f;
        float pages_in_widest = 1.0f;
        if (layout_mode == ViewLayoutMode::SinglePage) {
            widest = page_sizes[current].width;
        } else {
            for (std::size_t first = 0; first < count; first += per_row) {
                const auto [widths, tallest, n] = row_sums(first);
                if (widths > widest) {
                    widest = widths;
                    pages_in_widest = n;
                }
            }
        }
        if (widest <= 0.0f) {
            return std::nullopt;
        }
        zoom = std::max(room.x - 16.0f * (pages_in_widest - 1.0f), 1.0f) /
               (widest * viewer::points_to_pixels);
    }
    return std::clamp(zoom, min_zoom, max_zoom);
}

void set_view_zoom_at_anchor(tabs::Tab& tab, std::optional<ui::Vec2> anchor, float zoom) {
    const ui::Rect visible = tab.view.page_view.visible_rect;
    zoom_at(tab, visible, anchor.value_or(visible.center()), zoom);
}

void fit_page_in_view(tabs::Tab& tab) {
    tab.zoom_mode = ZoomMode::FitPage;
    tab.view.recentre_after_fit = true;
}

std::vector<PageExtent> turned_page_sizes(const std::vector<PageExtent>& page_sizes, std::uint8_t quarter_turns) {
    std::vector<PageExtent> shown = page_sizes;
    if ((quarter_turns & 1u) != 0) {
        for (PageExtent& size : shown) {
            std::swap(size.width, size.height);
        }
    }
    return shown;
}

std::optional<ui::Vec2> anchored_scroll_offset(
    const viewer::PageLayout& layout, const viewer::ZoomAnchor& anchor, ui::Rect visible_rect) {
    const float content_width =
        std::max(layout.widest_row + 2 * viewer::page_gap, visible_rect.width());
    const auto origin = viewer::page_origin_in_layout(layout, anchor.page, {0, 0}, content_width);
    if (!origin) {
        return std::nullopt;
    }
    const ui::Vec2 wanted =
        *origin + anchor.page_point * layout.zoom - (anchor.screen_point - visible_rect.min);
    return ui::Vec2{
        std::clamp(wanted.x, 0.0f, std::max(content_width - visible_rect.width(), 0.0f)),
        std::clamp(
            wanted.y, 0.0f, std::max(layout.content_height - visible_rect.height(), 0.0f))};
}

namespace {

// Before the pages are drawn: the page data of the frame, the handles the
// selection may request with, and the per-frame flags.
void begin_selection_frame(tabs::Tab& tab, const jobs::JobRepaintHandle& repaint) {
    text_selection::TextSelectionState& selection = tab.text_selection;
    selection.page_data.stamp += 1;
    page_data::apply_page_data_results(selection.page_data);
    selection.repaint_handle = repaint;
    selection.document = tab.document;
    // The lines of pages no longer drawn are worked out again when they come back.
    std::erase_if(selection.line_cache, [&](const auto& entry) {
        return std::none_of(selection.drawn_pages.begin(), selection.drawn_pages.end(), [&](const auto& drawn) {
            return drawn.page == entry.first;
        });
    });
    selection.drawn_pages.clear();
    selection.pressed_on_page = false;
    selection.selection_bounds.reset();
    selection.view_rotation = 0;
    selection.pan_allowed = true;
    selection.objects_selectable = false;
}

// After the pages are drawn: the drag across pages, the keys, a press on the
// background, the grab-panning and the end of the handles' window.
void end_selection_frame(
    tabs::Tab& tab, ui::Context& ctx, ui::Rect area, const ui::LayerId& layer, viewer::PageViewState& page_view) {
    text_selection::TextSelectionState& selection = tab.text_selection;
    text_selection::update_drag_selection(selection, ctx);
    selection.repaint_handle.reset();
    selection.document.reset();
    if (!selection.pressed_on_page) {
        for (const ui::Vec2 press : text_selection::pointer_presses_this_frame(ctx)) {
            // Under no other layer: the area's own layer has no rectangle of its own.
            const std::optional<ui::LayerId> top = ctx.layer_id_at(press);
            if (area.contains(press) && (!top || *top == layer)) {
                text_selection::clear_page_selection(selection);
                break;
            }
        }
    }
    page_view.pending_scroll += selection.pan_offset;
    selection.pan_offset = {};
}

// The single-page mode turns the page when the wheel keeps pushing at the
// top or bottom edge of the page shown; only a wheel over the view counts.
void apply_wheel_page_flip(tabs::Tab& tab, const ui::Context& ctx, ui::Rect area) {
    DocumentView& view = tab.view;
    const auto pointer = ctx.input().pointer.latest_pos;
    if (tab.view_mode != ViewLayoutMode::SinglePage || !pointer || !area.contains(*pointer)) {
        return;
    }
    const WheelFlipView flip_view{
        .wheel = wheel_flip_distance(ctx.input().events),
        .scroll_y = view.page_view.scroll_offset.y,
        .content_height = view.page_view.layout.content_height,
        .viewport_height = area.height(),
        .current_page = tab.current_page.value_or(0),
        .page_count = view.page_sizes.size(),
        .now = ctx.input().time};
    const auto flip = wheel_page_flip(view.wheel_flip, flip_view);
    if (!flip) {
        return;
    }
    tab.current_page = flip->page;
    if (flip->backward) {
        view.show_from_bottom = true;
    } else {
        tab.scroll_request = flip->page;
    }
}

// While text is selected by dragging, the view goes on scrolling: with the
// wheel the scrolling area left unused, and while the pointer is held above
// or below the view.
void keep_scrolling_while_selecting(tabs::Tab& tab, ui::Context& ctx) {
    if (!tab.text_selection.drag_selecting) {
        return;
    }
    viewer::PageViewState& page_view = tab.view.page_view;
    const ui::Vec2 wheel = ctx.input().smooth_scroll_delta;
    if (wheel != ui::Vec2{}) {
        page_view.pending_scroll -= wheel;
        ctx.request_repaint();
    }
    viewer::view_edge_autoscroll(page_view, ctx, false, 0.0f);
}

// The page selection belongs to the pages in view: moving to another page
// drops it unless it holds that page (the organize mode keeps its own).
void record_shown_page(tabs::Tab& tab, std::optional<std::uint64_t> shown, bool organize_mode) {
    std::optional<std::uint64_t>& recorded = tab.view.recorded_shown_page;
    if (!shown || shown == recorded) {
        return;
    }
    if (!organize_mode && std::find(tab.page_selection.begin(), tab.page_selection.end(), *shown) ==
                              tab.page_selection.end()) {
        tab.page_selection.clear();
    }
    recorded = shown;
}

} // namespace

void show_document_area(
    tabs::Tab& tab, ui::Ui& ui, const jobs::JobRepaintHandle& repaint, const DocumentAreaCaptures& captures) {
    if (!tab.document) {
        return;
    }
    // Links and signatures are placed on the pages as they are.
    if (captures.links_tool || captures.signature_placing) {
        tab.view_rotation = 0;
    }
    const bool selection_may_react = !captures.annotate_or_protect && !captures.hand_tool_hold;
    begin_selection_frame(tab, repaint);
    ui::Context& ctx = ui.ctx();
    DocumentView& view = tab.view;
    viewer::PageViewState& page_view = view.page_view;
    refresh_page_sizes(view, *tab.document, tab.document_serial);
    const std::uint8_t turns = tab.view_rotation & 3u;
    tab.text_selection.view_rotation = turns;
    // The layout lays out the pages as shown: turned sideways by an odd turn.
    const std::vector<PageExtent> shown_sizes = turned_page_sizes(view.page_sizes, turns);
    const ui::Rect area = ui.available_rect().intersect(ui.clip_rect());
    if (const auto zoom = fit_zoom(
            shown_sizes, tab.view_mode, tab.zoom_mode, tab.current_page.value_or(0), area.size())) {
        tab.zoom = *zoom;
    }
    apply_zoom_input(tab, ctx, area);
    apply_wheel_page_flip(tab, ctx, area);
    const std::size_t current = tab.current_page.value_or(0);

    bool rebuilt = false;
    if (!viewer::page_layout_unchanged(
            page_view.layout, shown_sizes, tab.view_mode, current, tab.zoom)) {
        page_view.layout = viewer::build_page_layout(shown_sizes, tab.view_mode, current, tab.zoom);
        rebuilt = true;
    }
    std::optional<ui::Vec2> forced = std::exchange(view.anchored_offset, std::nullopt);
    if (view.pending_anchor && rebuilt) {
        forced = anchored_scroll_offset(page_view.layout, *view.pending_anchor, area);
        view.anchored_offset = forced;
        view.pending_anchor.reset();
    }
    if (std::exchange(view.recentre_after_fit, false) && tab.zoom_mode == ZoomMode::FitPage) {
        if (const auto anchor = fit_centring_anchor(page_view.layout, tab.view_mode, tab.current_page, area)) {
            forced = anchored_scroll_offset(page_view.layout, *anchor, area);
            view.anchored_offset = forced;
        }
    }
    if (rebuilt && !forced) {
        // A layout that shrank (another page of the single-page mode, a
        // smaller zoom) is shown from its first frame, not after the
        // scrolling area noticed that its old offset lies past the end.
        const ui::Vec2 limit{
            std::max(page_view.layout.widest_row + 2 * viewer::page_gap - area.width(), 0.0f),
            std::max(page_view.layout.content_height - area.height(), 0.0f)};
        if (page_view.scroll_offset.x > limit.x || page_view.scroll_offset.y > limit.y) {
            forced = ui::min(page_view.scroll_offset, limit);
        }
    }
    if (view.show_from_bottom && rebuilt) {
        // Reading continues upward: the page's bottom edge at the view's bottom.
        forced = ui::Vec2{0.0f, std::max(page_view.layout.content_height - area.height(), 0.0f)};
        view.anchored_offset = forced;
        view.show_from_bottom = false;
    }
    if (page_view.pending_scroll != ui::Vec2{}) {
        const ui::Vec2 from = forced.value_or(page_view.scroll_offset);
        forced = ui::max(from + page_view.pending_scroll, ui::Vec2{});
        page_view.pending_scroll = {};
    }
    if (tab.scroll_request) {
        page_view.scroll_to_page = std::exchange(tab.scroll_request, std::nullopt);
        tab.page_scroll = tabs::PageScroll{
            .page = *page_view.scroll_to_page,
            .state = tabs::PageScrollState::Requested,
            .offset_x = page_view.scroll_offset.x,
            .offset_y = page_view.scroll_offset.y};
    }
    page_view.visible_pages.clear();
    const float page_scroll = std::exchange(page_view.page_scroll, 0.0f);

    ui::ScrollArea area_widget{.id = ui::Id::of("page-view")};
    area_widget.horizontal = true;
    area_widget.auto_shrink_x = false;
    area_widget.auto_shrink_y = false;
    area_widget.animated = false;
    if (forced) {
        area_widget.scroll_offset_x = forced->x;
        area_widget.scroll_offset_y = forced->y;
    }
    std::optional<std::uint64_t> current_page;
    view.drawn_pages.clear();
    PageInteractionCaptures page_captures{
        .page_sizes = view.page_sizes,
        .selection = tab.text_selection,
        .search = &tab.search,
        .selection_may_react = selection_may_react,
        .pan = captures.pan,
        .pages_drawn = view.drawn_pages};
    app::form_filling::WidgetOverlay form_widgets;
    if (captures.form_filling) {
        form_widgets.fields = tab.form_filling.fields.get();
        if (tab.form_filling.editor) {
            form_widgets.editing = std::pair{tab.form_filling.editor->full_name, tab.form_filling.editor->widget};
        }
        page_captures.form_widgets = &form_widgets;
    }
    const auto page_overlays = [&](ui::Painter& painter, std::uint64_t page, ui::Rect rect) {
        page_interaction_actions(page_captures, painter, page, rect);
    };
    const ui::ScrollAreaOutput output = area_widget.show_viewport(ui, [&](ui::Ui& inner, ui::Rect) {
        viewer::PageViewFrame frame{
            .view = page_view,
            .page_scroll = page_scroll,
            .pixels_per_point = ctx.pixels_per_point(),
            .zoom = page_view.layout.zoom,
            .current_page = current_page,
            .named_current = tab.current_page,
            .page_count = view.page_sizes.size(),
            .document = *tab.document,
            .cache = tab.textures,
            .rotation = turns,
            .page_callback = page_overlays};
        viewer::show_page_view(frame, inner);
    });
    page_view.scroll_offset = output.offset;
    tab.form_filling.clicks = std::move(form_widgets.clicks);
    if (tab.form_filling.editor) {
        tab.form_filling.editor->screen_rect = form_widgets.editing_rect;
    }
    const auto shown = settle_go_to(tab.page_scroll, tab.view_mode, current_page, tab.current_page, output.offset);
    if (tab.view_mode != ViewLayoutMode::SinglePage) {
        tab.current_page = shown;
    }
    end_selection_frame(tab, ctx, area, ui.layer_id(), page_view);
    keep_scrolling_while_selecting(tab, ctx);
    update_pan_zoom_cursor(captures.pointer, ui, area);
    const auto pointer = ctx.input().pointer.latest_pos;
    if (captures.hand_tool && pointer && area.contains(*pointer)) {
        widgets::show_hand_cursor(ctx, ctx.input().pointer.button_down(ui::PointerButton::Primary));
    }
    record_shown_page(tab, tab.current_page, captures.organize_mode);
}

} // namespace quorvane::app::document_area
