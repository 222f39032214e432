// The shapes a painter records during a pass. They are turned into GPU
// triangles only for the pass that is shown (a discarded pass costs no
// tessellation), and a recorded slot can be filled after the shapes drawn
// over it (a frame painted beneath its content).
#pragma once

#include "app/src/ui/color.hpp"
#include "app/src/ui/types.hpp"

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <variant>
#include <vector>

namespace quorvane::app::ui {

class Galley;

// Radii of the four corners, in points.
struct CornerRadius {
    float nw = 0.0f;
    float ne = 0.0f;
    float sw = 0.0f;
    float se = 0.0f;
    [[nodiscard]] static constexpr CornerRadius same(float r) { return {r, r, r, r}; }
    [[nodiscard]] constexpr bool is_same() const { return nw == ne && nw == sw && nw == se; }
    [[nodiscard]] constexpr bool is_zero() const {
        return nw <= 0 && ne <= 0 && sw <= 0 && se <= 0;
    }
    friend constexpr bool operator==(CornerRadius, CornerRadius) = default;
};

// A radius in points as the one byte a corner holds: rounded to the nearest
// whole number (halves away from zero) and clamped to 0..255.
[[nodiscard]] std::uint8_t corner_radius_byte(float radius);
// The radii a rectangle can hold: none negative or beyond half the shorter
// side, and, where two radii along one side would overlap, both scaled down
// by the same factor (the CSS rule).
[[nodiscard]] CornerRadius clamp_corner_radius(Rect rect, CornerRadius radius);
// Each radius reduced by `amount` (not below 0); negative amounts grow them.
[[nodiscard]] CornerRadius shrink_corner_radius(CornerRadius radius, float amount);
// The outline of a rounded rectangle as a closed polygon, clockwise from the
// top-left corner's arc; a zero radius gives the corner point itself.
// `segments_per_corner` points are used for each rounded corner.
[[nodiscard]] std::vector<Vec2>
rounded_rect_outline(Rect rect, CornerRadius radius, int segments_per_corner = 8);

struct Stroke {
    float width = 0.0f;
    Color32 color{};
    [[nodiscard]] constexpr bool is_empty() const { return width <= 0.0f || color.a == 0; }
    friend constexpr bool operator==(Stroke, Stroke) = default;
};

// Where a rectangle's stroke lies relative to its edge.
enum class StrokeKind : std::uint8_t { Inside, Middle, Outside };

struct Shadow {
    Vec2 offset{};
    float blur = 0.0f;   // width of the soft edge
    float spread = 0.0f; // grows the shadow's rectangle
    Color32 color{};
    [[nodiscard]] constexpr bool is_empty() const { return color.a == 0; }
    friend constexpr bool operator==(Shadow, Shadow) = default;
};

// A texture of the back-end; 0 is the font atlas.
struct TextureId {
    std::uint64_t value = 0;
    friend constexpr bool operator==(TextureId, TextureId) = default;
};

struct Vertex {
    Vec2 pos{};
    Vec2 uv{};
    Color32 color{};
};

struct Mesh {
    TextureId texture{};
    std::vector<std::uint32_t> indices{}; // triangles, three per triangle
    std::vector<Vertex> vertices{};
    // Colours only (gradients): the texture coordinates are ignored and every
    // vertex samples the font atlas's white pixel.
    bool solid = false;
};

// The points of dashes along a polyline, as pairs (start, end) of segments,
// the dash pattern running on across corners.
[[nodiscard]] std::vector<std::pair<Vec2, Vec2>>
dash_segments(const std::vector<Vec2>& points, bool closed, float dash, float gap);

namespace shape {

struct Noop {};
struct Rectangle {
    Rect rect{};
    CornerRadius radius{};
    Color32 fill{};
    Stroke stroke{};
    StrokeKind kind = StrokeKind::Inside;
};
struct Circle {
    Vec2 center{};
    float radius = 0.0f;
    Color32 fill{};
    Stroke stroke{};
};
struct Ellipse {
    Vec2 center{};
    Vec2 radii{};
    Color32 fill{};
    Stroke stroke{};
};
struct LineSegment {
    Vec2 a{};
    Vec2 b{};
    Stroke stroke{};
};
struct Path {
    std::vector<Vec2> points{};
    bool closed = false;
    Color32 fill{}; // closed convex polygons only
    Stroke stroke{};
};
struct Dashed {
    std::vector<Vec2> points{};
    bool closed = false;
    Stroke stroke{};
    float dash = 4.0f;
    float gap = 4.0f;
};
struct Text {
    Vec2 pos{}; // top-left of the galley
    std::shared_ptr<const Galley> galley{};
    Color32 fallback_color{}; // for sections without a colour of their own
    std::optional<Color32> override_color{};
};
struct MeshShape {
    std::shared_ptr<const Mesh> mesh{};
};
struct Image {
    TextureId texture{};
    Rect rect{};
    Rect uv{{0, 0}, {1, 1}};
    Color32 tint = Color32::white();
};
struct ShadowShape {
    Rect rect{};
    CornerRadius radius{};
    Shadow shadow{};
};

} // namespace shape

using Shape = std::variant<
    shape::Noop,
    shape::Rectangle,
    shape::Circle,
    shape::Ellipse,
    shape::LineSegment,
    shape::Path,
    shape::Dashed,
    shape::Text,
    shape::MeshShape,
    shape::Image,
    shape::ShadowShape>;

struct ClippedShape {
    Rect clip{};
    float opacity = 1.0f;
    Shape shape{};
};

} // namespace quorvane::app::ui
