#include "app/src/text_selection/page_selection_view.hpp"

#include "app/src/text_selection/gestures.hpp"
#include "app/src/ui/context.hpp"
#include "app/src/ui/painter.hpp"

namespace quorvane::app::text_selection {

namespace {

constexpr ui::Color32 hit_fill = ui::Color32::premultiplied(90, 75, 0, 90);
constexpr ui::Color32 current_hit_fill = ui::Color32::premultiplied(150, 82, 0, 150);
constexpr ui::Color32 current_hit_outline = ui::Color32::premultiplied(163, 78, 0, 255);
constexpr ui::Color32 selection_fill = ui::Color32::premultiplied(0, 38, 67, 80);
constexpr ui::Color32 object_outline = ui::Color32::premultiplied(47, 95, 208, 255);

PagePointerFrame pointer_frame(const ui::Context& ctx, const ui::Response& response, const ui::LayerId& layer) {
    const ui::InputState& input = ctx.input();
    PagePointerFrame frame;
    for (const ui::Event& event : input.events) {
        if (event.kind != ui::Event::Kind::PointerButton || !event.pressed) {
            continue;
        }
        const std::optional<ui::LayerId> top = ctx.layer_id_at(event.pos);
        frame.presses.push_back(PagePress{event.pos, event.button, input.time, event.modifiers.shift,
                                          !top.has_value() || *top == layer});
    }
    frame.drag_started = response.drag_started();
    frame.dragged = response.dragged();
    frame.press_origin = input.pointer.press_origin;
    frame.interact_pos = response.interact_pointer_pos();
    frame.hover_pos = response.hovered() ? response.hover_pos() : std::nullopt;
    frame.drag_delta = response.drag_delta();
    frame.clicked = response.clicked();
    frame.secondary_clicked = response.secondary_clicked();
    frame.shift = input.modifiers.shift;
    return frame;
}

void paint_page(TextSelectionState& state, ui::Painter& painter, std::uint64_t page, const PageGeometry& geometry,
                const search::TextSearch* search) {
    for (const HighlightShape& shape : page_highlights(state, page, geometry, search)) {
        switch (shape.kind) {
        case HighlightShape::Kind::SearchHit: painter.rect_filled(shape.rect, ui::CornerRadius::same(1), hit_fill); break;
        case HighlightShape::Kind::CurrentHit:
            painter.rect_filled(shape.rect, ui::CornerRadius::same(1), current_hit_fill);
            break;
        case HighlightShape::Kind::CurrentHitOutline:
            painter.rect_stroke(shape.rect, ui::CornerRadius::same(1), ui::Stroke{1.5f, current_hit_outline},
                                ui::StrokeKind::Middle);
            break;
        case HighlightShape::Kind::Selection: painter.rect_filled(shape.rect, ui::CornerRadius{}, selection_fill); break;
        }
    }
    if (const auto outline = selected_object_outline(state, page, geometry)) {
        painter.polyline(*outline, ui::Stroke{4.0f, ui::Color32::white()}, true);
        painter.polyline(*outline, ui::Stroke{2.0f, object_outline}, true);
    }
}

// The page's lines for screen readers, worked out once the page text is
// there and kept while the page stays drawn.
void publish_page_text(
    TextSelectionState& state, ui::Context& ctx, ui::Id page_node, std::uint64_t page, const PageGeometry& geometry) {
    if (!ctx.accessibility_active()) {
        return;
    }
    auto cached = state.line_cache.find(page);
    if (cached == state.line_cache.end()) {
        const core::text::PageText* text = page_text_or_request(state, page);
        if (text == nullptr) {
            return; // published once the text arrives
        }
        cached = state.line_cache
                     .emplace(page, std::make_shared<const std::vector<AccessibleLine>>(accessible_lines(*text)))
                     .first;
    }
    publish_page_text_nodes(ctx, page_node, *cached->second, geometry);
}

} // namespace

std::vector<ui::Vec2> pointer_presses_this_frame(const ui::Context& ctx) {
    std::vector<ui::Vec2> presses;
    for (const ui::Event& event : ctx.input().events) {
        if (event.kind == ui::Event::Kind::PointerButton && event.pressed) {
            presses.push_back(event.pos);
        }
    }
    return presses;
}

ui::Response show_page_text_selection(
    TextSelectionState& state,
    ui::Painter& painter,
    std::uint64_t page,
    ui::Rect page_rect,
    const search::TextSearch* search,
    float page_width,
    float page_height,
    bool interactive) {
    ui::Context& ctx = painter.ctx();
    const ui::Sense sense = interactive ? ui::Sense::click_and_drag() : ui::Sense::click();
    ui::Response response =
        ctx.interact(page_rect, painter.clip_rect(), painter.layer(), ui::Id::of("page-text").with(page), sense, true);
    const PageGeometry geometry{page_rect, page_width, page_height, state.view_rotation};
    state.drawn_pages.push_back(DrawnPage{page, geometry});
    if (interactive) {
        const GestureOutcome outcome =
            apply_page_gestures(state, page, geometry, pointer_frame(ctx, response, painter.layer()));
        if (outcome.text_cursor) {
            ctx.set_cursor_icon(ui::CursorIcon::Text);
        }
        if (outcome.repaint) {
            ctx.request_repaint();
        }
    }
    paint_page(state, painter, page, geometry, search);
    publish_page_text(state, ctx, response.id, page, geometry);
    return response;
}

void update_drag_selection(TextSelectionState& state, ui::Context& ctx) {
    const ui::PointerState& pointer = ctx.input().pointer;
    if (update_drag_selection(state, pointer.interact_pos, pointer.any_down())) {
        ctx.request_repaint();
    }
}

} // namespace quorvane::app::text_selection
