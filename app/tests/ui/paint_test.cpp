// Painting: premultiplied colours and their conversion at the back-end,
// corner radii, dashes, shadows and what reaches the draw lists.
#include "app/src/ui/color.hpp"
#include "app/src/ui/painter.hpp"
#include "app/src/ui/shapes.hpp"
#include "app/src/ui/testing/harness.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <ostream>
#include <string>

namespace {

namespace ui = quorvane::app::ui;
using ui::Color32;
using ui::CornerRadius;
using ui::Rect;
using ui::Vec2;

struct ColorCase {
    std::string_view name;
    Color32 premultiplied;
    std::array<std::uint8_t, 4> straight;
};

// Test output names the case, not the bytes of the record.
void PrintTo(const ColorCase& c, std::ostream* os) {
    *os << c.name;
}

// Straight channels are round(c × 255 / a), at most 255.
const ColorCase straight_cases[] = {
    {"opaque_unchanged", {47, 95, 208, 255}, {47, 95, 208, 255}},
    {"transparent_is_zero", {0, 0, 0, 0}, {0, 0, 0, 0}},
    {"transparent_junk_is_zero", {10, 10, 10, 0}, {0, 0, 0, 0}},
    // The accent tint of the light theme: #2f5fd0 at alpha 41 as the tables write it.
    {"accent_tint", {8, 15, 33, 41}, {50, 93, 205, 41}},
    {"half_red", {128, 0, 0, 128}, {255, 0, 0, 128}},
    {"hover_overlay_dark", {14, 14, 14, 15}, {238, 238, 238, 15}},
    {"channel_above_alpha_clamps", {200, 0, 0, 100}, {255, 0, 0, 100}},
};

class PremultipliedToStraight : public ::testing::TestWithParam<ColorCase> {};

TEST_P(PremultipliedToStraight, Converts) {
    const ColorCase& c = GetParam();
    EXPECT_EQ(c.premultiplied.to_unmultiplied(), c.straight);
    const std::uint32_t packed = ui::to_backend_color(c.premultiplied);
    EXPECT_EQ(packed & 0xFF, c.straight[0]);
    EXPECT_EQ((packed >> 8) & 0xFF, c.straight[1]);
    EXPECT_EQ((packed >> 16) & 0xFF, c.straight[2]);
    EXPECT_EQ(packed >> 24, c.straight[3]);
}

INSTANTIATE_TEST_SUITE_P(
    Colors, PremultipliedToStraight, ::testing::ValuesIn(straight_cases), [](const auto& p) {
        return std::string(p.param.name);
    });

TEST(Colors, PremultiplyingGivesTheTablesNumbers) {
    // Each row: a straight colour with an alpha and the premultiplied bytes
    // the program's colour tables give for it.
    struct Case {
        std::uint32_t rgb;
        std::uint8_t alpha;
        Color32 expected;
    };
    const Case cases[] = {
        {0x2f5fd0, 41, {8, 15, 33, 41}},
        {0x7aa2ff, 56, {27, 36, 56, 56}},
        {0x1b1f24, 15, {2, 2, 2, 15}},
        {0xe6e8eb, 15, {14, 14, 14, 15}},
        {0x1b1f24, 26, {3, 3, 4, 26}},
        {0xe6e8eb, 26, {23, 24, 24, 26}},
    };
    for (const Case& c : cases) {
        const Color32 s = Color32::hex(c.rgb);
        EXPECT_EQ(Color32::from_unmultiplied(s.r, s.g, s.b, c.alpha), c.expected)
            << std::hex << c.rgb;
    }
}

TEST(Colors, OpacityScalesAllChannelsAndMixing) {
    EXPECT_EQ(
        Color32::premultiplied(100, 50, 20, 200).gamma_multiply(0.5f),
        Color32::premultiplied(50, 25, 10, 100));
    EXPECT_EQ(ui::to_backend_color(Color32::rgb(255, 0, 0), 0.5f) >> 24, 128u);
    // Widget fills of the light theme: white moved 6 % and 10 % towards #1b1f24.
    EXPECT_EQ(ui::lerp(Color32::white(), Color32::hex(0x1b1f24), 0.06f), Color32::hex(0xf1f2f2));
    EXPECT_EQ(ui::lerp(Color32::white(), Color32::hex(0x1b1f24), 0.10f), Color32::hex(0xe8e9e9));
    EXPECT_EQ(ui::lerp(Color32::white(), Color32::hex(0x1b1f24), 0.22f), Color32::hex(0xcdcecf));
    EXPECT_EQ(
        ui::lerp(Color32::hex(0x24272c), Color32::hex(0xe6e8eb), 0.06f), Color32::hex(0x303337));
}

TEST(CornerRadius, PointsToByte) {
    struct Case {
        float radius;
        std::uint8_t byte;
    };
    const Case cases[] = {
        {6.0f, 6},
        {6.4f, 6},
        {6.5f, 7},
        {7.5f, 8},
        {0.5f, 1},
        {-3.0f, 0},
        {254.6f, 255},
        {300.0f, 255},
        {std::numeric_limits<float>::infinity(), 255},
        {std::numeric_limits<float>::quiet_NaN(), 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ui::corner_radius_byte(c.radius), c.byte) << c.radius;
    }
}

TEST(CornerRadius, ClampedToWhatTheRectangleHolds) {
    struct Case {
        std::string_view name;
        Rect rect;
        CornerRadius radius;
        CornerRadius expected;
    };
    const Rect r{{0, 0}, {100, 40}};
    const Case cases[] = {
        {"fits", r, CornerRadius::same(10), CornerRadius::same(10)},
        {"too_round_scales_all", r, CornerRadius::same(30), CornerRadius::same(20)},
        {"one_big_corner_fits", r, {40, 0, 0, 10}, {40, 0, 0, 10}},
        {"two_on_one_side", r, {30, 0, 30, 0}, {20, 0, 20, 0}},
        {"negative_is_square", r, {-5, 10, 10, 10}, {0, 10, 10, 10}},
        {"empty_rect", Rect{{5, 5}, {5, 5}}, CornerRadius::same(4), CornerRadius::same(0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name));
        const CornerRadius got = ui::clamp_corner_radius(c.rect, c.radius);
        EXPECT_FLOAT_EQ(got.nw, c.expected.nw);
        EXPECT_FLOAT_EQ(got.ne, c.expected.ne);
        EXPECT_FLOAT_EQ(got.sw, c.expected.sw);
        EXPECT_FLOAT_EQ(got.se, c.expected.se);
    }
    EXPECT_EQ(ui::shrink_corner_radius({6, 1, 0, 10}, 2.0f), (CornerRadius{4, 0, 0, 8}));
}

TEST(CornerRadius, OutlineHasItsArcsWhereTheRadiiSay) {
    const Rect r{{10, 20}, {110, 70}};
    const auto square = ui::rounded_rect_outline(r, {}, 8);
    EXPECT_EQ(square, (std::vector<Vec2>{{10, 20}, {110, 20}, {110, 70}, {10, 70}}));

    const auto outline = ui::rounded_rect_outline(r, {10, 0, 0, 5}, 8);
    ASSERT_EQ(outline.size(), 8u + 1u + 8u + 1u);
    // Top-left arc from the left edge up to the top edge.
    EXPECT_NEAR(outline.front().x, 10.0f, 1e-4);
    EXPECT_NEAR(outline.front().y, 30.0f, 1e-4);
    EXPECT_NEAR(outline[7].x, 20.0f, 1e-4);
    EXPECT_NEAR(outline[7].y, 20.0f, 1e-4);
    EXPECT_EQ(outline[8], (Vec2{110, 20})); // square top-right
    // Bottom-right arc of radius 5 from the right edge to the bottom edge.
    EXPECT_NEAR(outline[9].x, 110.0f, 1e-4);
    EXPECT_NEAR(outline[9].y, 65.0f, 1e-4);
    EXPECT_NEAR(outline[16].x, 105.0f, 1e-4);
    EXPECT_NEAR(outline[16].y, 70.0f, 1e-4);
    EXPECT_EQ(outline.back(), (Vec2{10, 70}));
}

TEST(Dashes, PatternRunsOnAcrossCorners) {
    using Segs = std::vector<std::pair<Vec2, Vec2>>;
    EXPECT_EQ(
        ui::dash_segments({{0, 0}, {20, 0}}, false, 4, 2),
        (Segs{{{0, 0}, {4, 0}}, {{6, 0}, {10, 0}}, {{12, 0}, {16, 0}}, {{18, 0}, {20, 0}}}));
    // The dash that starts 2 before the corner goes on 2 after it.
    EXPECT_EQ(
        ui::dash_segments({{0, 0}, {8, 0}, {8, 8}}, false, 4, 2),
        (Segs{{{0, 0}, {4, 0}}, {{6, 0}, {8, 0}}, {{8, 0}, {8, 2}}, {{8, 4}, {8, 8}}}));
    EXPECT_TRUE(ui::dash_segments({{0, 0}, {10, 0}}, false, 0, 2).empty());
    EXPECT_EQ(
        ui::dash_segments({{0, 0}, {10, 0}}, false, 3, 0),
        (Segs{{{0, 0}, {3, 0}}, {{3, 0}, {6, 0}}, {{6, 0}, {9, 0}}, {{9, 0}, {10, 0}}}));
}

TEST(Drawing, ColoursReachTheBackEndStraight) {
    ui::testing::Harness h;
    h.run([](ui::Context& ctx) {
        ctx.layer_painter(ui::LayerId::background())
            .rect_filled({{10, 10}, {20, 20}}, {}, Color32::premultiplied(8, 15, 33, 41));
    });
    const auto vertices = h.drawn_vertices();
    ASSERT_EQ(vertices.size(), 4u);
    for (const auto& v : vertices) {
        EXPECT_EQ(v.color, (std::array<std::uint8_t, 4>{50, 93, 205, 41}));
    }
}

TEST(Drawing, PerCornerRadiiStayInsideTheRectangle) {
    ui::testing::Harness h;
    const Rect r{{100, 100}, {200, 150}};
    h.run([&](ui::Context& ctx) {
        ctx.layer_painter(ui::LayerId::background())
            .rect_filled(r, {20, 0, 0, 0}, Color32::rgb(0, 0, 0));
    });
    const auto vertices = h.drawn_vertices();
    ASSERT_FALSE(vertices.empty());
    bool square_corner = false;
    for (const auto& v : vertices) {
        // Anti-aliasing feathers edges by half a pixel at most.
        EXPECT_GE(v.pos.x, r.min.x - 1.0f);
        EXPECT_LE(v.pos.x, r.max.x + 1.0f);
        EXPECT_GE(v.pos.y, r.min.y - 1.0f);
        EXPECT_LE(v.pos.y, r.max.y + 1.0f);
        // Nothing near the rounded top-left corner point itself.
        EXPECT_GT((v.pos - r.min).length(), 5.0f);
        square_corner = square_corner || (v.pos - r.right_top()).length() < 1.0f;
    }
    EXPECT_TRUE(square_corner);
}

TEST(Drawing, ShadowFadesToNothingAtItsOuterEdge) {
    ui::testing::Harness h;
    h.run([](ui::Context& ctx) {
        ctx.layer_painter(ui::LayerId::background())
            .shadow(
                {{100, 100}, {200, 200}},
                CornerRadius::same(10),
                {{0, 8}, 28.0f, 0.0f, Color32::premultiplied(2, 3, 5, 36)});
    });
    const auto vertices = h.drawn_vertices();
    ASSERT_FALSE(vertices.empty());
    std::size_t solid = 0;
    std::size_t clear = 0;
    float lowest = 0.0f;
    for (const auto& v : vertices) {
        solid += v.color[3] == 36 ? 1 : 0;
        clear += v.color[3] == 0 ? 1 : 0;
        lowest = std::max(lowest, v.pos.y);
    }
    EXPECT_EQ(solid + clear, vertices.size());
    EXPECT_EQ(solid, clear);
    EXPECT_NEAR(lowest, 200.0f + 8.0f + 14.0f, 0.01f); // offset, then half the blur beyond
}

TEST(Drawing, OnlyShapesInsideTheirClipAndLayersInOrder) {
    ui::testing::Harness h;
    h.run([](ui::Context& ctx) {
        ui::Painter top = ctx.layer_painter({ui::Order::Foreground, ui::Id::of("top")});
        ui::Painter bottom = ctx.layer_painter(ui::LayerId::background());
        top.rect_filled({{0, 0}, {10, 10}}, {}, Color32::rgb(255, 0, 0));
        bottom.rect_filled({{0, 0}, {10, 10}}, {}, Color32::rgb(0, 0, 255));
        bottom.with_clip_rect({{500, 500}, {600, 600}})
            .rect_filled({{0, 0}, {10, 10}}, {}, Color32::rgb(0, 255, 0));
    });
    const auto vertices = h.drawn_vertices();
    ASSERT_EQ(vertices.size(), 12u); // the clipped-away rectangle is still sent, scissored
    EXPECT_EQ(vertices.front().color[2], 255); // background (blue) first
    EXPECT_EQ(vertices.back().color[0], 255);  // foreground (red) last
}

TEST(Drawing, LargeMeshesGoOutInPiecesOfWholeTriangles) {
    // 25,000 separate triangles: 75,000 vertices, more than 16-bit indices
    // reach in one piece.
    ui::Mesh mesh;
    for (std::uint32_t t = 0; t < 25000; ++t) {
        const float x = static_cast<float>(t % 500);
        const float y = static_cast<float>(t / 500);
        for (const Vec2 p : {Vec2{x, y}, Vec2{x + 1, y}, Vec2{x, y + 1}}) {
            mesh.indices.push_back(static_cast<std::uint32_t>(mesh.vertices.size()));
            mesh.vertices.push_back({p, {}, Color32::premultiplied(128, 0, 0, 128)});
        }
    }
    mesh.indices.push_back(999999); // a broken triangle is left out
    mesh.indices.push_back(0);
    mesh.indices.push_back(1);
    ui::testing::Harness h;
    h.run([&](ui::Context& ctx) {
        ctx.layer_painter(ui::LayerId::background()).mesh(std::move(mesh));
    });
    const auto vertices = h.drawn_vertices();
    ASSERT_EQ(vertices.size(), 75000u);
    EXPECT_EQ(vertices.front().color, (std::array<std::uint8_t, 4>{255, 0, 0, 128}));
    EXPECT_EQ(h.output().draw.index_count, 75000u);
}

} // namespace
