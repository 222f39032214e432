#include "app/src/document_area/document_area.hpp"

#include "app/src/text_selection/selection_state.hpp"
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

TEST_F(DocumentAreaFrames, TheWheelTurnsThePagesOfTheSinglePageMode) {
    tab_->view_mode = ViewLayoutMode::SinglePage;
    tab_->current_page = 0;
    frame();
    frame();
    harness_.pointer_move({400, 300});
    // The wheel first scrolls down the page, then pushes at its bottom edge.
    for (int i = 0; i < 60 && tab_->current_page == std::optional<std::uint64_t>{0}; ++i) {
        harness_.wheel({0, -120});
        harness_.advance_time(0.05);
        frame();
    }
    ASSERT_EQ(tab_->current_page, std::optional<std::uint64_t>{1});
    frame();
    EXPECT_EQ(tab_->view.page_view.layout.first_page, 1u);
    // Back up: the previous page, shown from its bottom.
    harness_.advance_time(1.0);
    for (int i = 0; i < 60 && tab_->current_page == std::optional<std::uint64_t>{1}; ++i) {
        harness_.wheel({0, 120});
        harness_.advance_time(0.05);
        frame();
    }
    ASSERT_EQ(tab_->current_page, std::optional<std::uint64_t>{0});
    frame();
    frame();
    EXPECT_GT(tab_->view.page_view.scroll_offset.y, 100.0f);
}

TEST_F(DocumentAreaFrames, AFarPageAskedForIsShownAtOnceAndKept) {
    frame();
    frame();
    tab_->scroll_request = 17;
    frame();
    EXPECT_EQ(tab_->current_page, std::optional<std::uint64_t>{17});
    for (int i = 0; i < 5; ++i) {
        frame();
        EXPECT_EQ(tab_->current_page, std::optional<std::uint64_t>{17});
    }
    EXPECT_EQ(tab_->page_scroll.state, app::tabs::PageScrollState::Idle);
    ASSERT_FALSE(tab_->view.drawn_pages.empty());
    EXPECT_TRUE(std::any_of(tab_->view.drawn_pages.begin(), tab_->view.drawn_pages.end(), [](const DrawnPage& d) {
        return d.page == 17;
    }));
}

TEST_F(DocumentAreaFrames, LinksAndSignaturesShowTheViewUnturned) {
    tab_->view_rotation = 1;
    frame();
    EXPECT_EQ(tab_->view_rotation, 1);
    harness_.run_ui([&](ui::Ui& ui) { show_document_area(*tab_, ui, repaint_, {.signature_placing = true}); });
    EXPECT_EQ(tab_->view_rotation, 0);
}

TEST_F(DocumentAreaFrames, MovingToAnotherPageDropsAPageSelectionWithoutIt) {
    frame();
    frame();
    tab_->page_selection = {0};
    tab_->scroll_request = 12;
    frame();
    EXPECT_TRUE(tab_->page_selection.empty());
    // A selection holding the page moved to stays.
    tab_->page_selection = {3, 5};
    tab_->scroll_request = 5;
    frame();
    EXPECT_EQ(tab_->page_selection, (std::vector<std::uint64_t>{3, 5}));
}

TEST_F(DocumentAreaFrames, AFitOfTheWholePageCentresTheShownPage) {
    frame();
    frame();
    tab_->scroll_request = 6;
    frame();
    frame();
    // Scrolled part of the way down the page: the fit brings its top back.
    tab_->view.page_view.pending_scroll = {0, 150};
    frame();
    frame();
    ASSERT_TRUE(tab_->current_page.has_value());
    const std::uint64_t shown = *tab_->current_page;
    fit_page_in_view(*tab_);
    frame();
    frame();
    const auto& view = tab_->view.page_view;
    const auto rect = std::find_if(view.visible_pages.begin(), view.visible_pages.end(), [&](const auto& v) {
        return v.page == shown;
    });
    ASSERT_NE(rect, view.visible_pages.end());
    EXPECT_NEAR(rect->rect.min.y, view.visible_rect.min.y + 16, 1.5f);
    EXPECT_NEAR(rect->rect.center().x, view.visible_rect.center().x, 1.5f);
    EXPECT_EQ(tab_->zoom_mode, ZoomMode::FitPage);
}

TEST_F(DocumentAreaFrames, ASelectionDraggedBelowTheViewScrollsIt) {
    frame();
    frame();
    const float before = tab_->view.page_view.scroll_offset.y;
    // A selection being dragged, the button held, the pointer below the view.
    harness_.pointer_press({400, 300});
    frame();
    tab_->text_selection.selection = text_selection::TextSelection{};
    tab_->text_selection.drag_selecting = true;
    harness_.pointer_move({400, 700});
    for (int i = 0; i < 10; ++i) {
        frame();
    }
    EXPECT_GT(tab_->view.page_view.scroll_offset.y, before + 50.0f);
    // Released: the drag ends and the view stays where it went.
    harness_.pointer_release({400, 700});
    frame();
    EXPECT_FALSE(tab_->text_selection.drag_selecting);
    const float stopped = tab_->view.page_view.scroll_offset.y;
    frame();
    frame();
    EXPECT_EQ(tab_->view.page_view.scroll_offset.y, stopped);
}

TEST(FitZoom, AVeryWidePageStopsAtTheSmallestZoom) {
    // 368 / 6 666.67 ≈ 0.055, kept at 0.1.
    const auto zoom = fit_zoom({{5000, 800}}, ViewLayoutMode::Continuous, ZoomMode::FitWidth, 0, {400, 600});
    ASSERT_TRUE(zoom);
    EXPECT_EQ(*zoom, min_zoom);
}

TEST_F(DocumentAreaFrames, TheSinglePageModeStartsFromThePageShownBefore) {
    frame();
    frame();
    tab_->scroll_request = 7;
    for (int i = 0; i < 4; ++i) {
        frame();
    }
    ASSERT_EQ(tab_->current_page, std::optional<std::uint64_t>{7});
    tab_->view_mode = ViewLayoutMode::SinglePage;
    frame();
    EXPECT_EQ(tab_->view.page_view.layout.first_page, 7u);
    EXPECT_EQ(tab_->view.page_view.layout.end_page, 8u);
    ASSERT_FALSE(tab_->view.drawn_pages.empty());
    EXPECT_EQ(tab_->view.drawn_pages.front().page, 7u);
}

TEST_F(DocumentAreaFrames, AQuarterTurnLaysOutTheTurnedSizesAndTurningBackRestoresThem) {
    frame();
    const PageExtent upright = tab_->view.page_view.layout.page_sizes.at(0);
    ASSERT_NE(upright.width, upright.height);
    tab_->view_rotation = 1;
    frame();
    EXPECT_EQ(tab_->view.page_view.layout.page_sizes.at(0), (PageExtent{upright.height, upright.width}));
    tab_->view_rotation = 0;
    frame();
    EXPECT_EQ(tab_->view.page_view.layout.page_sizes.at(0), upright);
}

TEST_F(DocumentAreaFrames, AScrollTargetBringsItsPlaceIntoViewUnderEveryTurn) {
    // A search hit near the bottom right of the unturned page, and a link's
    // point near its bottom left: each turn puts them in another corner of
    // a page far larger than the view.
    const core::text::RangeRect hit{480, 700, 540, 760};
    struct Case {
        viewer::ScrollTarget target;
        core::text::RangeRect place;
    };
    const Case cases[] = {
        {{.page = 6, .kind = viewer::ScrollTarget::Kind::PageRect, .area = {{hit[0], hit[1]}, {hit[2], hit[3]}}},
         hit},
        {{.page = 6, .kind = viewer::ScrollTarget::Kind::PagePoint, .y = 740, .x = 40.0f}, {40, 740, 40, 740}},
    };
    for (std::uint8_t turns = 0; turns < 4; ++turns) {
        for (const Case& c : cases) {
            SCOPED_TRACE(::testing::Message() << "turns " << int(turns) << " kind " << int(c.target.kind));
            tab_->view_rotation = turns;
            tab_->zoom_mode = ZoomMode::Scale;
            tab_->zoom = 2.0f;
            tab_->scroll_request = 0;
            frame();
            frame();
            tab_->view.page_view.scroll_target = c.target;
            for (int i = 0; i < 3; ++i) {
                frame();
            }
            EXPECT_FALSE(tab_->view.page_view.scroll_target.has_value());
            const auto& drawn = tab_->view.drawn_pages;
            const auto page = std::find_if(drawn.begin(), drawn.end(), [](const DrawnPage& d) { return d.page == 6; });
            ASSERT_NE(page, drawn.end());
            const ui::Rect place = text_selection::page_rect_to_view(
                text_selection::PageGeometry{page->rect, page->size.width, page->size.height, turns}, c.place);
            // Within the rounding to whole pixels of the scroll position.
            const ui::Rect visible = tab_->view.page_view.visible_rect.expand(1);
            EXPECT_TRUE(visible.contains_rect(place))
                << "place " << place.min.x << "," << place.min.y << " " << place.max.x << "," << place.max.y
                << " view " << visible.min.x << "," << visible.min.y << " " << visible.max.x << ","
                << visible.max.y;
        }
    }
}

} // namespace
} // namespace quorvane::app::document_area
