// Drawing into a layer, clipped to a rectangle, at an opacity. Colours are
// premultiplied; the conversion to the back-end's straight alpha happens when
// the shown pass is turned into triangles.
#pragma once

#include "app/src/ui/color.hpp"
#include "app/src/ui/fonts.hpp"
#include "app/src/ui/layers.hpp"
#include "app/src/ui/shapes.hpp"
#include "app/src/ui/types.hpp"

#include <cstddef>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

namespace quorvane::app::ui {

class Context;
class Galley;

// A place in a layer's shape list that can be filled later.
struct ShapeSlot {
    std::size_t index = 0;
};

class Painter {
public:
    Painter(Context& ctx, LayerId layer, Rect clip_rect);

    [[nodiscard]] Context& ctx() const { return *ctx_; }
    [[nodiscard]] const LayerId& layer() const { return layer_; }
    [[nodiscard]] Rect clip_rect() const { return clip_; }
    void set_clip_rect(Rect clip) { clip_ = clip; }
    [[nodiscard]] Painter with_clip_rect(Rect clip) const;
    [[nodiscard]] Painter on_layer(const LayerId& layer) const;
    [[nodiscard]] float opacity() const { return opacity_; }
    void multiply_opacity(float factor);
    void set_invisible() { opacity_ = 0.0f; }

    void add(Shape shape);
    // An empty slot now, filled by set() later: what goes there is drawn
    // beneath everything added after the slot was made.
    ShapeSlot add_slot();
    void set(ShapeSlot slot, Shape shape);

    void rect_filled(Rect rect, CornerRadius radius, Color32 fill);
    void rect_stroke(
        Rect rect, CornerRadius radius, Stroke stroke, StrokeKind kind = StrokeKind::Inside);
    void rect(
        Rect rect,
        CornerRadius radius,
        Color32 fill,
        Stroke stroke,
        StrokeKind kind = StrokeKind::Inside);
    void circle_filled(Vec2 center, float radius, Color32 fill);
    void circle_stroke(Vec2 center, float radius, Stroke stroke);
    void circle(Vec2 center, float radius, Color32 fill, Stroke stroke);
    void ellipse(Vec2 center, Vec2 radii, Color32 fill, Stroke stroke);
    void line_segment(Vec2 a, Vec2 b, Stroke stroke);
    void hline(float x0, float x1, float y, Stroke stroke) {
        line_segment({x0, y}, {x1, y}, stroke);
    }
    void vline(float x, float y0, float y1, Stroke stroke) {
        line_segment({x, y0}, {x, y1}, stroke);
    }
    void polyline(std::span<const Vec2> points, Stroke stroke, bool closed = false);
    void
    dashed(std::span<const Vec2> points, Stroke stroke, float dash, float gap, bool closed = false);
    // A convex polygon, filled and outlined.
    void convex_polygon(std::span<const Vec2> points, Color32 fill, Stroke stroke);
    void mesh(std::shared_ptr<const Mesh> mesh);
    void mesh(Mesh mesh);
    void image(
        TextureId texture, Rect rect, Rect uv = {{0, 0}, {1, 1}}, Color32 tint = Color32::white());
    // A soft shadow of a rounded rectangle, drawn beneath what comes after.
    void shadow(Rect rect, CornerRadius radius, const Shadow& shadow);
    // A laid-out text with its top-left at `pos`; sections without a colour
    // take `fallback_color`.
    void galley(Vec2 pos, std::shared_ptr<const Galley> galley, Color32 fallback_color);
    void galley_with_color(Vec2 pos, std::shared_ptr<const Galley> galley, Color32 color);
    // One row of text aligned on `pos` as `anchor` says; the rectangle drawn.
    Rect text(Vec2 pos, Align2 anchor, std::string_view text, const FontId& font, Color32 color);

private:
    Context* ctx_;
    LayerId layer_;
    Rect clip_;
    float opacity_ = 1.0f;
};

} // namespace quorvane::app::ui
