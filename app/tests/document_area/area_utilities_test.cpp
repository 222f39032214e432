#include "app/src/app/tabs/tab.hpp"
#include "app/src/document_area/busy_display.hpp"
#include "app/src/document_area/document_area.hpp"
#include "app/src/document_area/document_label.hpp"
#include "app/src/document_area/pan_zoom_cursor.hpp"
#include "app/src/document_area/view_scrolling.hpp"
#include "app/src/document_area/welcome_column.hpp"

#include <gtest/gtest.h>

#include <array>
#include <chrono>

namespace quorvane::app::document_area {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using ui::CursorIcon;

TEST(BusyDisplay, WorkIsShownFromThreeTenthsOfASecond) {
    const Clock::time_point now = Clock::now();
    struct Case {
        const char* name;
        std::array<std::optional<Clock::time_point>, 3> starts;
        bool busy;
    };
    const Case cases[] = {
        {"nothing running", {}, false},
        {"0.29 s", {{std::nullopt, now - 290ms, std::nullopt}}, false},
        {"0.30 s", {{std::nullopt, now - 300ms, std::nullopt}}, true},
        {"one of several long enough", {{now - 10ms, now - 2s, now}}, true},
        {"a start in the future", {{now + 5s, std::nullopt, std::nullopt}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(work_shown_as_busy(c.starts, now), c.busy);
    }
}

TEST(BusyDisplay, AQueuedDeferredActionCountsFromWhenItWasQueued) {
    auto tab = app::tabs::assemble_tab({}, {});
    const Clock::time_point now = Clock::now();
    EXPECT_FALSE(tab_busy_for_display(*tab, now));
    tab->deferred_actions.push_back(history::DeferredEntry{.queued = now - 100ms});
    EXPECT_FALSE(tab_busy_for_display(*tab, now));
    EXPECT_TRUE(tab_busy_for_display(*tab, now + 200ms));
}

TEST(PanZoomCursor, FollowsTheKeysAndTheDrag) {
    const auto primary = std::optional{ui::PointerButton::Primary};
    struct Case {
        const char* name;
        PanZoomPointer pointer;
        bool over;
        bool alt;
        std::optional<CursorIcon> icon;
    };
    const Case cases[] = {
        {"nothing held", {}, true, false, std::nullopt},
        {"pan key over the view", {.pan_key_held = true}, true, false, CursorIcon::Grab},
        {"pan key away from the view", {.pan_key_held = true}, false, false, std::nullopt},
        {"pan key dragging outside", {.pan_key_held = true, .pan_button = primary}, false, false, CursorIcon::Grabbing},
        {"middle drag without keys", {.pan_button = ui::PointerButton::Middle}, false, false, CursorIcon::Grabbing},
        {"simple drag shows nothing", {.simple_drag = true, .pan_button = primary}, true, false, std::nullopt},
        {"simple drag with the zoom key",
         {.zoom_key_held = true, .simple_drag = true, .pan_button = primary},
         false,
         false,
         CursorIcon::ZoomIn},
        {"zoom key over the view", {.zoom_key_held = true}, true, false, CursorIcon::ZoomIn},
        {"zoom key with Alt", {.zoom_key_held = true}, true, true, CursorIcon::ZoomOut},
        {"zoom key away from the view", {.zoom_key_held = true}, false, false, std::nullopt},
        {"both keys: the magnifier", {.pan_key_held = true, .zoom_key_held = true}, true, false, CursorIcon::ZoomIn},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(pan_zoom_cursor(c.pointer, c.over, c.alt), c.icon);
    }
}

TEST(DocumentLabel, NamesTheFolderWhenThereIsOne) {
    EXPECT_EQ(document_label_with_folder("/home/ana/report.pdf"), "report.pdf \u2014 /home/ana");
    EXPECT_EQ(document_label_with_folder("/report.pdf"), "report.pdf \u2014 /");
    EXPECT_EQ(document_label_with_folder("report.pdf"), "report.pdf");
    EXPECT_EQ(document_label_with_folder("/home/ana/notes/"), "notes \u2014 /home/ana");
}

// A view of a page taller than the viewport, scrolled to `y`.
WheelFlipView flip_view(float wheel, float y, std::uint64_t page, double now, std::uint64_t count = 3) {
    return {.wheel = wheel, .scroll_y = y, .content_height = 1000, .viewport_height = 400,
            .current_page = page, .page_count = count, .now = now};
}

TEST(WheelPageFlip, FlipsAfterTwentyFourPixelsAtTheEdge) {
    WheelFlipState state;
    // In the middle of the page the wheel only scrolls.
    EXPECT_FALSE(wheel_page_flip(state, flip_view(-40, 300, 0, 0.0)));
    EXPECT_EQ(state.edge_accumulator, 0.0f);
    // At the bottom: 20 px is not enough, 20 more is.
    EXPECT_FALSE(wheel_page_flip(state, flip_view(-20, 600, 0, 1.0)));
    const auto down = wheel_page_flip(state, flip_view(-20, 600, 0, 1.1));
    ASSERT_TRUE(down);
    EXPECT_EQ(down->page, 1u);
    EXPECT_FALSE(down->backward);
    EXPECT_EQ(state.edge_accumulator, 0.0f);
    // Within 0.2 s of the flip nothing flips, however far the wheel turns.
    EXPECT_FALSE(wheel_page_flip(state, flip_view(-400, 600, 1, 1.25)));
    // Upwards at the top: back a page, shown from its bottom.
    state.edge_accumulator = 0.0f;
    const auto up = wheel_page_flip(state, flip_view(30, 0, 1, 2.0));
    ASSERT_TRUE(up);
    EXPECT_EQ(up->page, 0u);
    EXPECT_TRUE(up->backward);
}

TEST(WheelPageFlip, NeverPastTheFirstOrLastPage) {
    WheelFlipState state;
    EXPECT_FALSE(wheel_page_flip(state, flip_view(-100, 600, 2, 0.0)));
    EXPECT_EQ(state.edge_accumulator, 0.0f); // reset even without a page to go to
    EXPECT_FALSE(state.last_flip_time);
    EXPECT_FALSE(wheel_page_flip(state, flip_view(100, 0, 0, 1.0)));
    EXPECT_FALSE(wheel_page_flip(state, flip_view(-100, 0, 0, 2.0, 1)));
}

TEST(WheelPageFlip, ATurnOfTheWheelRestartsTheCount) {
    WheelFlipState state;
    // A page shorter than the view is at both edges.
    const auto short_page = [](float wheel, double now) {
        return WheelFlipView{.wheel = wheel, .scroll_y = 0, .content_height = 300, .viewport_height = 400,
                             .current_page = 1, .page_count = 3, .now = now};
    };
    EXPECT_FALSE(wheel_page_flip(state, short_page(-20, 0.0)));
    EXPECT_FALSE(wheel_page_flip(state, short_page(20, 0.1)));
    EXPECT_EQ(state.edge_accumulator, 20.0f);
    EXPECT_EQ(wheel_page_flip(state, short_page(10, 0.2))->page, 0u);
}

TEST(WheelFlipDistance, CountsLinesAndPagesAndLeavesOutZoomWheels) {
    const std::vector<ui::Event> events{
        ui::Event::mouse_wheel({0, -1}, ui::WheelUnit::Line),
        ui::Event::mouse_wheel({0, -1}, ui::WheelUnit::Page),
        ui::Event::mouse_wheel({0, 5}, ui::WheelUnit::Point),
        ui::Event::mouse_wheel({0, -3}, ui::WheelUnit::Line, ui::Modifiers::with_ctrl()),
        ui::Event::mouse_wheel({0, -2}, ui::WheelUnit::Line, ui::Modifiers{.shift = true}),
    };
    EXPECT_EQ(wheel_flip_distance(events), -40.0f - 400.0f + 5.0f - 80.0f);
}

TEST(GoToSettle, ShowsTheTargetUntilTheViewGetsThere) {
    using app::tabs::PageScroll;
    using app::tabs::PageScrollState;
    using app::tabs::ViewLayoutMode;
    PageScroll go{.page = 40, .state = PageScrollState::Requested};
    // On the way the viewer reports the pages passed; the target is shown.
    EXPECT_EQ(settle_go_to(go, ViewLayoutMode::Continuous, 3, 0, {0, 100}), 40u);
    EXPECT_EQ(go.state, PageScrollState::UnderWay);
    EXPECT_EQ(settle_go_to(go, ViewLayoutMode::Continuous, 20, 40, {0, 900}), 40u);
    // Arrived: the viewer's page from now on.
    EXPECT_EQ(settle_go_to(go, ViewLayoutMode::Continuous, 40, 40, {0, 1800}), 40u);
    EXPECT_EQ(go.state, PageScrollState::Idle);
    EXPECT_EQ(settle_go_to(go, ViewLayoutMode::Continuous, 41, 40, {0, 1900}), 41u);
    EXPECT_EQ(settle_go_to(go, ViewLayoutMode::Continuous, std::nullopt, 41, {0, 1900}), 41u);

    // A view that stopped short (the end of the document) settles too.
    go = {.page = 9, .state = PageScrollState::Requested};
    EXPECT_EQ(settle_go_to(go, ViewLayoutMode::Continuous, 6, 5, {0, 500}), 9u);
    EXPECT_EQ(settle_go_to(go, ViewLayoutMode::Continuous, 6, 9, {0, 500}), 6u);
    EXPECT_EQ(go.state, PageScrollState::Idle);

    // Two pages a row: the other page of the target's row is arriving.
    go = {.page = 5, .state = PageScrollState::Requested};
    EXPECT_EQ(settle_go_to(go, ViewLayoutMode::TwoPages, 4, 0, {0, 10}), 4u);
    EXPECT_EQ(go.state, PageScrollState::Idle);

    // The single-page mode is there at once.
    go = {.page = 2, .state = PageScrollState::Requested};
    EXPECT_EQ(settle_go_to(go, ViewLayoutMode::SinglePage, 0, 2, {0, 0}), 2u);
    EXPECT_EQ(go.state, PageScrollState::Idle);
}

TEST(FitCentring, CentresTheShownRowAndPutsItsTallestPageNearTheTop) {
    using viewer::PageExtent;
    const std::vector<PageExtent> pages{{600, 800}, {400, 900}, {600, 800}, {400, 900}};
    const auto layout = viewer::build_page_layout(pages, viewer::ViewLayoutMode::TwoPages, 0, 1.0f);
    const ui::Rect viewport{{100, 50}, {600, 1050}};
    const auto anchor = fit_centring_anchor(layout, viewer::ViewLayoutMode::TwoPages, 3, viewport);
    ASSERT_TRUE(anchor);
    EXPECT_EQ(anchor->page, 3u); // the taller page of the pair 2–3
    const auto offset = anchored_scroll_offset(layout, *anchor, viewport);
    ASSERT_TRUE(offset);
    const float z = layout.zoom;
    const float content_width = layout.widest_row + 32;
    // The pair's middle lies on the view's middle, its top 16 px below the view's top.
    EXPECT_NEAR(content_width / 2 - offset->x, viewport.width() / 2, 0.01f);
    EXPECT_NEAR(layout.rows[1].top - offset->y, 16.0f, 0.01f);
    EXPECT_NEAR(layout.rows[1].top, 16 + 900 * z + 16, 0.01f);

    // Page 0 when none is shown; nothing without a viewport or pages.
    EXPECT_EQ(fit_centring_anchor(layout, viewer::ViewLayoutMode::TwoPages, std::nullopt, viewport)->page, 1u);
    EXPECT_FALSE(fit_centring_anchor(layout, viewer::ViewLayoutMode::TwoPages, 0, ui::Rect{{0, 0}, {0, 10}}));
    const auto empty = viewer::build_page_layout({}, viewer::ViewLayoutMode::Continuous, 0, 1.0f);
    EXPECT_FALSE(fit_centring_anchor(empty, viewer::ViewLayoutMode::Continuous, 0, viewport));
}

TEST(WelcomeColumn, CentredWithin176To960) {
    const struct {
        float available;
        float width;
        float margin;
    } cases[] = {{200, 176, 12}, {2000, 960, 520}, {1000, 936, 32}, {100, 176, -38}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.available);
        const WelcomeColumn column = welcome_column_metrics(c.available);
        EXPECT_EQ(column.width, c.width);
        EXPECT_EQ(column.margin, c.margin);
    }
}

} // namespace
} // namespace quorvane::app::document_area
