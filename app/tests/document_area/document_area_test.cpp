#include "app/src/document_area/document_area.hpp"

#include "app/src/ui/context.hpp"
#include "app/src/ui/testing/harness.hpp"
#include "app/src/ui/ui_builder.hpp"
#include "app/tests/support/page_documents.hpp"

#include <gtest/gtest.h>

#include <chrono>

namespace quorvane::app::document_area {
namespace {

using namespace std::chrono_literals;
using app::tabs::ZoomMode;
using viewer::PageExtent;
using viewer::ViewLayoutMode;

TEST(FitZoom, FitsTheWidestRowOrTheCurrentPage) {
    const std::vector<PageExtent> pages{{600, 800}, {300, 400}, {900, 600}};
    struct Case {
        const char* name;
        ViewLayoutMode layout;
        ZoomMode mode;
        std::size_t current;
        ui::Vec2 visible;
        std::optional<float> zoom;
    };
    const float k = viewer::points_to_pixels;
    const Case cases[] = {
        {"width: the widest page", ViewLayoutMode::Continuous, ZoomMode::FitWidth, 0, {932, 600}, 900 / (900 * k)},
        {"width: the widest pair", ViewLayoutMode::TwoPages, ZoomMode::FitWidth, 0, {932, 600}, (900 - 16) / (900 * k)},
        {"page: height decides", ViewLayoutMode::Continuous, ZoomMode::FitPage, 0, {2000, 432}, 400 / (800 * k)},
        {"page: width decides", ViewLayoutMode::Continuous, ZoomMode::FitPage, 2, {332, 2000}, 300 / (900 * k)},
        {"page: the pair of the current page", ViewLayoutMode::TwoPages, ZoomMode::FitPage, 1, {932, 2000}, (900 - 16) / (900 * k)},
        {"too small a view", ViewLayoutMode::Continuous, ZoomMode::FitWidth, 0, {79, 600}, std::nullopt},
        {"a chosen zoom stays", ViewLayoutMode::Continuous, ZoomMode::Scale, 0, {932, 600}, std::nullopt},
        {"clamped to 8", ViewLayoutMode::Continuous, ZoomMode::FitWidth, 0, {90000, 600}, 8.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto zoom = fit_zoom(pages, c.layout, c.mode, c.current, c.visible);
        ASSERT_EQ(zoom.has_value(), c.zoom.has_value());
        if (zoom) {
            EXPECT_NEAR(*zoom, *c.zoom, 1e-5f);
        }
    }
    EXPECT_FALSE(fit_zoom({{0, 0}}, ViewLayoutMode::Continuous, ZoomMode::FitWidth, 0, {900, 900}));
}

TEST(AnchoredScroll, BringsTheAnchoredSpotBackUnderItsPoint) {
    const auto layout = viewer::build_page_layout(
        std::vector<PageExtent>(5, PageExtent{600, 800}), ViewLayoutMode::Continuous, 0, 2.0f);
    const ui::Rect visible{{100, 50}, {900, 650}};
    // Page 2, 400 × 40 points from its corner, kept under (500, 350).
    const viewer::ZoomAnchor anchor{2, {400, 40}, {500, 350}};
    const auto offset = anchored_scroll_offset(layout, anchor, visible);
    ASSERT_TRUE(offset.has_value());
    const ui::Vec2 origin = visible.min - *offset;
    const float content_width = std::max(layout.widest_row + 32, visible.width());
    const auto page = viewer::page_origin_in_layout(layout, 2, origin, content_width);
    ASSERT_TRUE(page.has_value());
    EXPECT_NEAR(page->x + 400 * layout.zoom, 500, 0.01f);
    EXPECT_NEAR(page->y + 40 * layout.zoom, 350, 0.01f);
    // Near the top the offset stops at 0; a page that is not laid out gives none.
    const auto top = anchored_scroll_offset(layout, {0, {0, 0}, {500, 600}}, visible);
    EXPECT_EQ(top->y, 0.0f);
    EXPECT_FALSE(anchored_scroll_offset(layout, {9, {0, 0}, {0, 0}}, visible));
}

class DocumentAreaFrames : public ::testing::Test {
protected:
    void SetUp() override {
        auto document = quorvane::testing::open_pages_pdf(20);
        ASSERT_NE(document, nullptr);
        tab_ = app::tabs::assemble_tab({}, {});
        tab_->document = std::shared_ptr<core::document::OpenDocument>(std::move(document));
        tab_->textures.renderer = synthetic_.renderer();
    }
    void frame() {
        harness_.run_ui([&](ui::Ui& ui) { show_document_area(*tab_, ui, repaint_); });
        textures::texture_cache_end_frame(tab_->textures);
        if (tab_->textures.worker) {
            ASSERT_TRUE(render_worker::wait_render_worker_idle(tab_->textures.worker->shared(), 10s));
        }
    }
    ui::testing::Harness harness_{{800.0f, 600.0f}, 1.0f};
    quorvane::testing::SyntheticRenderer synthetic_;
    std::unique_ptr<app::tabs::Tab> tab_;
    jobs::JobRepaintHandle repaint_{};
};

TEST_F(DocumentAreaFrames, FitsTheWidthAndShowsTheFirstPages) {
    frame();
    frame();
    EXPECT_EQ(tab_->view.page_sizes.size(), 20u);
    EXPECT_EQ(tab_->view.page_view.layout.rows.size(), 20u);
    EXPECT_NEAR(tab_->view.page_view.layout.widest_row, 800 - 32 - 2 * 8, 20.0f); // the panel's margins
    EXPECT_EQ(tab_->current_page, std::optional<std::uint64_t>{0});
    ASSERT_FALSE(tab_->view.page_view.visible_pages.empty());
    EXPECT_EQ(tab_->view.page_view.visible_pages.front().page, 0u);
}

TEST_F(DocumentAreaFrames, CtrlWheelZoomsAroundThePointer) {
    frame();
    frame();
    // Scroll a little so that the anchor has something to keep.
    tab_->view.page_view.pending_scroll = {0, 1500};
    frame();
    frame();
    const float before = tab_->zoom;
    const ui::Vec2 pointer{400, 300};
    const auto anchor = viewer::viewer_layout_anchor(
        std::nullopt,
        tab_->view.page_view.layout,
        tab_->view.page_view.scroll_offset,
        tab_->view.page_view.visible_rect,
        pointer);
    ASSERT_TRUE(anchor.has_value());
    harness_.pointer_move(pointer);
    harness_.wheel({0, 100}, ui::Modifiers::with_ctrl());
    frame();
    EXPECT_EQ(tab_->zoom_mode, ZoomMode::Scale);
    EXPECT_GT(tab_->zoom, before);
    // The spot under the pointer is where it was.
    frame();
    const auto& view = tab_->view.page_view;
    const auto rect = std::find_if(view.visible_pages.begin(), view.visible_pages.end(), [&](const auto& v) {
        return v.page == anchor->page;
    });
    ASSERT_NE(rect, view.visible_pages.end());
    EXPECT_NEAR(rect->rect.min.x + anchor->page_point.x * view.layout.zoom, pointer.x, 1.5f);
    EXPECT_NEAR(rect->rect.min.y + anchor->page_point.y * view.layout.zoom, pointer.y, 1.5f);
}

} // namespace
} // namespace quorvane::app::document_area
