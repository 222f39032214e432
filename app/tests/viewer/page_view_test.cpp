#include "app/src/viewer/page_view.hpp"

#include "app/src/text_selection/selection_state.hpp"
#include "app/src/ui/context.hpp"
#include "app/src/ui/painter.hpp"
#include "app/src/ui/testing/harness.hpp"
#include "app/src/ui/ui_builder.hpp"
#include "app/tests/support/page_documents.hpp"

#include <gtest/gtest.h>

#include <chrono>

namespace quorvane::app::viewer {
namespace {

using namespace std::chrono_literals;

bool drawn_with(const std::vector<ui::testing::DrawnVertex>& vertices, std::array<std::uint8_t, 4> color) {
    return std::any_of(vertices.begin(), vertices.end(), [&](const auto& v) { return v.color == color; });
}

class PageViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        document_ = quorvane::testing::open_pages_pdf(10);
        ASSERT_NE(document_, nullptr);
        cache_.renderer = synthetic_.renderer();
        // Pages of 600 × 800 points at a quarter: 200 × 266.67 pixels.
        view_.layout = build_page_layout(
            std::vector<PageExtent>(10, PageExtent{600, 800}), ViewLayoutMode::Continuous, 0, 0.25f);
    }

    // One frame of the page view filling the window, then the cache's end of frame.
    void frame(float page_scroll = 0.0f, std::optional<std::uint64_t> named = std::nullopt) {
        painted_.clear();
        view_.visible_pages.clear();
        harness_.run_ui([&](ui::Ui& ui) {
            const auto overlay = [&](ui::Painter&, std::uint64_t page, ui::Rect) {
                painted_.push_back(page);
            };
            PageViewFrame f{
                .view = view_,
                .page_scroll = page_scroll,
                .pixels_per_point = 1.0f,
                .zoom = view_.layout.zoom,
                .current_page = current_,
                .named_current = named,
                .page_count = view_.layout.page_sizes.size(),
                .document = *document_,
                .cache = cache_,
                .rotation = rotation_,
                .page_callback = overlay};
            show_page_view(f, ui);
        });
        textures::texture_cache_end_frame(cache_);
        if (cache_.worker) {
            ASSERT_TRUE(render_worker::wait_render_worker_idle(cache_.worker->shared(), 10s));
        }
    }

    ui::testing::Harness harness_{{800.0f, 600.0f}, 1.0f};
    std::unique_ptr<core::document::OpenDocument> document_;
    quorvane::testing::SyntheticRenderer synthetic_;
    textures::TextureCache cache_;
    PageViewState view_;
    std::optional<std::uint64_t> current_;
    std::vector<std::uint64_t> painted_;
    std::uint8_t rotation_ = 0;
};

TEST_F(PageViewTest, PaintsOnlyTheVisibleRowsAndPrefetchesTheNextOne) {
    frame();
    // Rows start at 16 + k × 282.67 in a window 600 high (less the panel's margin).
    ASSERT_FALSE(painted_.empty());
    EXPECT_EQ(painted_.front(), 0u);
    EXPECT_LE(painted_.size(), 3u);
    ASSERT_EQ(view_.visible_pages.size(), painted_.size());
    EXPECT_FLOAT_EQ(view_.visible_pages[0].rect.width(), 200.0f);
    EXPECT_FLOAT_EQ(view_.visible_pages[0].rect.height(), 267.0f); // aligned to whole pixels
    // The row below the visible ones was asked for ahead, at a lower priority.
    const std::uint64_t next = painted_.back() + 1;
    frame();
    EXPECT_TRUE(cache_.textures.contains(textures::TextureKey::whole_page(next, 200)));
    EXPECT_FALSE(cache_.textures.contains(textures::TextureKey::whole_page(next + 1, 200)));
    // Missing pages showed the grey placeholder mark; ready ones their image.
    EXPECT_GE(harness_.drawn_vertices().size(), 4u);
}

TEST_F(PageViewTest, TheCurrentPageIsTheRowAtTheMiddleOfTheView) {
    frame();
    ASSERT_TRUE(current_.has_value());
    // The middle of the view lies in the second row (its top less 8 is above it).
    EXPECT_EQ(*current_, 1u);
    // A single page ending more than 8 above the middle: no current page.
    view_.layout = build_page_layout({PageExtent{600, 800}}, ViewLayoutMode::Continuous, 0, 0.25f);
    frame();
    EXPECT_FALSE(current_.has_value());
    // ... unless the caller names it and everything fits in the view.
    frame(0.0f, 0);
    EXPECT_EQ(current_, std::optional<std::uint64_t>{0});
}

TEST_F(PageViewTest, ADocumentWithoutPagesPaintsNothing) {
    view_.layout = build_page_layout({}, ViewLayoutMode::Continuous, 0, 1.0f);
    frame(0.0f, 0);
    EXPECT_TRUE(painted_.empty());
    EXPECT_FALSE(current_.has_value());
    EXPECT_EQ(cache_.worker, nullptr); // nothing was asked of the render thread
}

TEST_F(PageViewTest, PageScrollMovesByNinetyPercentOfTheView) {
    frame(-1.0f);
    EXPECT_FLOAT_EQ(view_.pending_scroll.y, -0.9f * view_.visible_rect.height());
    view_.pending_scroll = {};
    frame(0.0f);
    EXPECT_FLOAT_EQ(view_.pending_scroll.y, 0.0f);
}

TEST_F(PageViewTest, FailedPagesShowTheFailureTextInRed) {
    cache_.renderer = [](const render_worker::RenderHandles&, const render_worker::BatchRender&) {
        return render_worker::BatchOutcome{core::error::CoreError{core::error::PageOutOfRange{0, 0}}};
    };
    frame();
    EXPECT_TRUE(drawn_with(harness_.drawn_vertices(), {200, 200, 200, 255})); // placeholder
    frame();
    EXPECT_TRUE(drawn_with(harness_.drawn_vertices(), {198, 40, 40, 255}));
    EXPECT_FALSE(painted_.empty()); // the overlays are still called
}

TEST_F(PageViewTest, TheInvertedToneShowsABlackSheetWhileLoading) {
    cache_.page_tone = 0;
    frame();
    const auto vertices = harness_.drawn_vertices();
    EXPECT_TRUE(drawn_with(vertices, {0, 0, 0, 255}));
    EXPECT_TRUE(drawn_with(vertices, {200, 200, 200, 255}));
    EXPECT_FALSE(drawn_with(vertices, {255, 255, 255, 255}));
}

TEST_F(PageViewTest, ScrollToPageIsConsumedOnce) {
    view_.scroll_to_page = 4;
    frame();
    EXPECT_FALSE(view_.scroll_to_page.has_value());
    view_.scroll_target = ScrollTarget{.page = 40, .kind = ScrollTarget::Kind::PagePoint, .y = 10};
    frame();
    EXPECT_TRUE(view_.scroll_target.has_value()); // its page is not laid out: kept
    view_.scroll_target->page = 2;
    frame();
    EXPECT_FALSE(view_.scroll_target.has_value());
}

TEST(RotatedTexture, ATurnShowsTheImageCornerThatTheTurnBringsThere) {
    ui::testing::Harness harness;
    std::vector<ui::testing::DrawnVertex> vertices;
    struct Case {
        std::uint8_t turns;
        ui::Vec2 top_left_uv;
    };
    for (const Case c : {Case{0, {0, 0}}, Case{1, {0, 1}}, Case{2, {1, 1}}, Case{3, {1, 0}}}) {
        SCOPED_TRACE(static_cast<int>(c.turns));
        harness.run_ui([&](ui::Ui& ui) {
            paint_rotated_texture(ui.painter(), ui::TextureId{7}, {{100, 100}, {200, 300}}, {{0, 0}, {1, 1}}, c.turns);
        });
        vertices = harness.drawn_vertices();
        const auto corner = std::find_if(vertices.begin(), vertices.end(), [](const auto& v) {
            return v.pos == ui::Vec2{100, 100};
        });
        ASSERT_NE(corner, vertices.end());
        EXPECT_EQ(corner->uv, c.top_left_uv);
    }
}

TEST(EdgeAutoscroll, SpeedGrowsWithTheDistanceBeyondTheEdgeZone) {
    struct Case {
        float pointer_y;
        float frame_time;
        float offset_y;
        float expected_step;
    };
    // View 0..600, margin 40: the bottom zone starts at 560.
    const Case cases[] = {
        {570, 0.1f, 0, 14.0f},     // 10 past: 140 points a second
        {760, 0.1f, 0, 150.0f},    // 200 past: capped at 1500
        {570, 0.5f, 0, 14.0f},     // a long frame counts as 0.1 s
        {570, 0.1f, 1400, 0.0f},   // already at the end of the range
        {300, 0.1f, 0, 0.0f},      // inside: nothing
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pointer_y);
        ui::testing::Harness harness;
        harness.set_frame_time(c.frame_time);
        harness.pointer_move({400, c.pointer_y});
        harness.run([](ui::Context&) {});
        harness.pointer_move({400, c.pointer_y});
        PageViewState view;
        view.visible_rect = {{0, 0}, {800, 600}};
        view.layout.content_height = 2000;
        view.scroll_offset = {0, c.offset_y};
        harness.run([&](ui::Context& ctx) { view_edge_autoscroll(view, ctx, false, 40); });
        EXPECT_NEAR(view.pending_scroll.y, c.expected_step, 0.01f);
        EXPECT_EQ(view.pending_scroll.x, 0.0f);
    }
}

// Where the selection overlays draw the screen point `screen` on the page,
// in points of the unturned page.
ui::Vec2 drawn_page_point(ui::Rect page_rect, PageExtent size, std::uint8_t turns, ui::Vec2 screen) {
    const auto point = text_selection::view_point_to_page(
        text_selection::PageGeometry{page_rect, size.width, size.height, turns}, screen);
    return {point.x, point.y};
}

void expect_near(ui::Vec2 got, ui::Vec2 want) {
    EXPECT_NEAR(got.x, want.x, 0.01f);
    EXPECT_NEAR(got.y, want.y, 0.01f);
}

TEST(ScrollTargetRequest, LandsWhereTheOverlaysDrawThePlaceUnderEveryTurn) {
    const PageExtent size{600, 800}; // unturned, drawn at half size
    for (std::uint8_t turns = 0; turns < 4; ++turns) {
        SCOPED_TRACE(static_cast<int>(turns));
        const ui::Vec2 shown = (turns & 1u) != 0 ? ui::Vec2{400, 300} : ui::Vec2{300, 400};
        const ui::Rect page = ui::Rect::from_min_size({50, 20}, shown);

        // A search hit near the unturned page's bottom right, centred.
        const ScrollTarget hit{
            .page = 3, .kind = ScrollTarget::Kind::PageRect, .area = {{420, 620}, {540, 700}}};
        const ScrollRequest to_hit = scroll_target_request(hit, page, size, turns);
        EXPECT_EQ(to_hit.align, std::optional{ui::Align::Center});
        const ui::Rect hit_on_screen = to_hit.rect.shrink(32);
        const ui::Vec2 a = drawn_page_point(page, size, turns, hit_on_screen.min);
        const ui::Vec2 b = drawn_page_point(page, size, turns, hit_on_screen.max);
        expect_near(ui::min(a, b), hit.area.min);
        expect_near(ui::max(a, b), hit.area.max);

        // Fractions of the page: the least movement, grown by 16.
        const ScrollTarget part{
            .page = 3, .kind = ScrollTarget::Kind::PageFractions, .area = {{0.1f, 0.7f}, {0.2f, 0.9f}}};
        const ScrollRequest to_part = scroll_target_request(part, page, size, turns);
        EXPECT_FALSE(to_part.align.has_value());
        const ui::Rect part_on_screen = to_part.rect.shrink(16);
        const ui::Vec2 c = drawn_page_point(page, size, turns, part_on_screen.min);
        const ui::Vec2 d = drawn_page_point(page, size, turns, part_on_screen.max);
        expect_near(ui::min(c, d), {60, 560});
        expect_near(ui::max(c, d), {120, 720});

        // A link's point goes to the view's top left.
        const ScrollTarget point{.page = 3, .kind = ScrollTarget::Kind::PagePoint, .y = 500, .x = 120.0f};
        const ScrollRequest to_point = scroll_target_request(point, page, size, turns);
        EXPECT_EQ(to_point.align, std::optional{ui::Align::Min});
        expect_near(drawn_page_point(page, size, turns, to_point.rect.min), {120, 500});

        // Without an x the point keeps the page's starting edge on the axis x would set.
        ScrollTarget line = point;
        line.x.reset();
        const ui::Vec2 line_on_screen = scroll_target_request(line, page, size, turns).rect.min;
        EXPECT_NEAR(drawn_page_point(page, size, turns, line_on_screen).y, 500, 0.01f);
        EXPECT_EQ((turns & 1u) != 0 ? line_on_screen.y : line_on_screen.x,
                  (turns & 1u) != 0 ? page.min.y : page.min.x);

        ScrollTarget corner = point;
        corner.page_corner = true;
        EXPECT_EQ(scroll_target_request(corner, page, size, turns).rect.min, page.min);
    }
}

TEST(ScrollTargetRequest, APointPastThePageStaysOnIt) {
    const ui::Rect page{{0, 0}, {300, 400}};
    const ScrollTarget far{.page = 0, .kind = ScrollTarget::Kind::PagePoint, .y = 5000, .x = 9000.0f};
    const ui::Vec2 got = scroll_target_request(far, page, {600, 800}, 0).rect.min;
    EXPECT_EQ(got, page.max);
}

} // namespace
} // namespace quorvane::app::viewer
