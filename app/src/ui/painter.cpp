#include "app/src/ui/painter.hpp"

#include "app/src/ui/context.hpp"
#include "app/src/ui/context_impl.hpp"
#include "app/src/ui/galley.hpp"

#include <algorithm>
#include <cmath>

namespace quorvane::app::ui {

Painter::Painter(Context& ctx, LayerId layer, Rect clip_rect)
    : ctx_(&ctx)
    , layer_(std::move(layer))
    , clip_(clip_rect) {}

Painter Painter::with_clip_rect(Rect clip) const {
    Painter p = *this;
    p.clip_ = clip_.intersect(clip);
    return p;
}

Painter Painter::on_layer(const LayerId& layer) const {
    Painter p = *this;
    p.layer_ = layer;
    return p;
}

void Painter::multiply_opacity(float factor) {
    opacity_ *= std::isfinite(factor) ? std::clamp(factor, 0.0f, 1.0f) : 1.0f;
}

void Painter::add(Shape shape) {
    if (opacity_ <= 0.0f || !clip_.is_positive()) {
        return;
    }
    ctx_->impl().show_layer(layer_).shapes.push_back({clip_, opacity_, std::move(shape)});
}

ShapeSlot Painter::add_slot() {
    auto& shapes = ctx_->impl().show_layer(layer_).shapes;
    shapes.push_back({clip_, opacity_, shape::Noop{}});
    return {shapes.size() - 1};
}

void Painter::set(ShapeSlot slot, Shape shape) {
    auto& shapes = ctx_->impl().show_layer(layer_).shapes;
    if (slot.index < shapes.size()) {
        shapes[slot.index] = {clip_, opacity_, std::move(shape)};
    }
}

void Painter::rect_filled(Rect rect, CornerRadius radius, Color32 fill) {
    add(shape::Rectangle{rect, radius, fill, {}, StrokeKind::Inside});
}

void Painter::rect_stroke(Rect rect, CornerRadius radius, Stroke stroke, StrokeKind kind) {
    add(shape::Rectangle{rect, radius, {}, stroke, kind});
}

void Painter::rect(Rect rect, CornerRadius radius, Color32 fill, Stroke stroke, StrokeKind kind) {
    add(shape::Rectangle{rect, radius, fill, stroke, kind});
}

void Painter::circle_filled(Vec2 center, float radius, Color32 fill) {
    add(shape::Circle{center, radius, fill, {}});
}

void Painter::circle_stroke(Vec2 center, float radius, Stroke stroke) {
    add(shape::Circle{center, radius, {}, stroke});
}

void Painter::circle(Vec2 center, float radius, Color32 fill, Stroke stroke) {
    add(shape::Circle{center, radius, fill, stroke});
}

void Painter::ellipse(Vec2 center, Vec2 radii, Color32 fill, Stroke stroke) {
    add(shape::Ellipse{center, radii, fill, stroke});
}

void Painter::line_segment(Vec2 a, Vec2 b, Stroke stroke) {
    add(shape::LineSegment{a, b, stroke});
}

void Painter::polyline(std::span<const Vec2> points, Stroke stroke, bool closed) {
    add(shape::Path{{points.begin(), points.end()}, closed, {}, stroke});
}

void Painter::dashed(
    std::span<const Vec2> points, Stroke stroke, float dash, float gap, bool closed) {
    add(shape::Dashed{{points.begin(), points.end()}, closed, stroke, dash, gap});
}

void Painter::convex_polygon(std::span<const Vec2> points, Color32 fill, Stroke stroke) {
    add(shape::Path{{points.begin(), points.end()}, true, fill, stroke});
}

void Painter::mesh(std::shared_ptr<const Mesh> mesh) {
    add(shape::MeshShape{std::move(mesh)});
}

void Painter::mesh(Mesh mesh) {
    add(shape::MeshShape{std::make_shared<const Mesh>(std::move(mesh))});
}

void Painter::image(TextureId texture, Rect rect, Rect uv, Color32 tint) {
    add(shape::Image{texture, rect, uv, tint});
}

void Painter::shadow(Rect rect, CornerRadius radius, const Shadow& shadow) {
    if (!shadow.is_empty()) {
        add(shape::ShadowShape{rect, radius, shadow});
    }
}

void Painter::galley(Vec2 pos, std::shared_ptr<const Galley> galley, Color32 fallback_color) {
    if (galley && !galley->rows.empty()) {
        add(shape::Text{pos, std::move(galley), fallback_color, std::nullopt});
    }
}

void Painter::galley_with_color(Vec2 pos, std::shared_ptr<const Galley> galley, Color32 color) {
    if (galley && !galley->rows.empty()) {
        add(shape::Text{pos, std::move(galley), color, color});
    }
}

Rect Painter::text(
    Vec2 pos, Align2 anchor, std::string_view text, const FontId& font, Color32 color) {
    auto g = ctx_->layout_no_wrap(std::string(text), font, color);
    const Vec2 size = g->size();
    const auto offset = [](Align a, float s) {
        return a == Align::Min ? 0.0f : (a == Align::Center ? s * 0.5f : s);
    };
    const Vec2 min_corner{pos.x - offset(anchor.x, size.x), pos.y - offset(anchor.y, size.y)};
    galley(min_corner, g, color);
    return Rect::from_min_size(min_corner, size);
}

} // namespace quorvane::app::ui
