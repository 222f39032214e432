// Region navigation: the regions of the window, which region a control
// belongs to, and where F6 and Shift+F6 take the keyboard focus.
#include "app/src/app/regions.hpp"

#include "app/src/app/app_state.hpp"
#include "app/src/ui/panels.hpp"
#include "app/src/ui/testing/harness.hpp"
#include "app/tests/app/memory_storage.hpp"
#include "core/src/engine/pdf_engine.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace quorvane::app::app {
namespace {

ui::Rect rect(float x0, float y0, float x1, float y1) {
    return ui::Rect{{x0, y0}, {x1, y1}};
}

// A 1000 × 800 window: main bar 0–44, status bar 774–800, document area
// from 200 to 700 below the bars.
RegionLayout window_layout() {
    return RegionLayout{
        .screen = rect(0, 0, 1000, 800),
        .document_area = rect(200, 44, 700, 774),
        .main_bar = rect(0, 0, 1000, 44),
        .status_bar = rect(0, 774, 1000, 800),
    };
}

std::vector<RegionKind> kinds(const std::vector<NavRegion>& regions) {
    std::vector<RegionKind> out;
    for (const NavRegion& r : regions) {
        out.push_back(r.kind);
    }
    return out;
}

TEST(NavigationRegions, BarsPresentAndColumnsBetweenTheTopAndTheStatusBar) {
    RegionLayout layout = window_layout();
    layout.tool_bar = rect(0, 44, 1000, 78);
    layout.document_area = rect(200, 78, 700, 774);
    const std::vector<NavRegion> regions = navigation_regions(layout);
    EXPECT_EQ(
        kinds(regions),
        (std::vector<RegionKind>{
            RegionKind::MainBar,
            RegionKind::ToolBar,
            RegionKind::LeftColumn,
            RegionKind::DocumentArea,
            RegionKind::RightColumn,
            RegionKind::StatusBar}));
    EXPECT_EQ(regions[2].rect, rect(0, 78, 200, 774));
    EXPECT_EQ(regions[4].rect, rect(700, 78, 1000, 774));

    const std::vector<NavRegion> bare =
        navigation_regions(RegionLayout{.screen = rect(0, 0, 800, 600), .document_area = rect(0, 30, 800, 600)});
    EXPECT_EQ(bare[0].rect, rect(0, 30, 0, 600)) << "no bars: from the document area's top to the bottom";
}

TEST(RegionIndexOf, TheSmallestRegionHoldingTheCentreWins) {
    const std::vector<NavRegion> regions = {
        {RegionKind::DocumentArea, rect(0, 0, 100, 100)},
        {RegionKind::FloatingBar, rect(40, 80, 60, 100)},
        {RegionKind::RightColumn, rect(0, 0, 100, 100)},
    };
    EXPECT_EQ(region_index_of(regions, rect(45, 85, 55, 95)), std::optional<std::size_t>(1));
    EXPECT_EQ(region_index_of(regions, rect(10, 10, 20, 20)), std::optional<std::size_t>(0)) << "a tie: the earlier";
    EXPECT_EQ(region_index_of(regions, rect(200, 200, 210, 210)), std::nullopt);
}

TEST(NextRegionTarget, VisitsTheRegionsInOrderSkippingEmptyOnes) {
    const std::vector<NavRegion> regions = navigation_regions(window_layout());
    const ui::Id bar_b = ui::Id::of("bar-b");
    const ui::Id bar_a = ui::Id::of("bar-a");
    const ui::Id page = ui::Id::of("page");
    const ui::Id right = ui::Id::of("right");
    const ui::Id status = ui::Id::of("status");
    const std::vector<FocusCandidate> candidates = {
        {bar_b, rect(300, 10.6f, 330, 30)},
        {bar_a, rect(600, 10.4f, 630, 30)},
        {page, rect(300, 300, 400, 400)},
        {right, rect(800, 100, 900, 120)},
        {status, rect(10, 776, 40, 798)},
    };
    struct Case {
        std::string_view name;
        std::optional<ui::Id> focused;
        bool forwards;
        RegionKind kind;
        ui::Id widget;
    };
    const Case cases[] = {
        {"nothing focused, forwards: the main bar's top control", std::nullopt, true, RegionKind::MainBar, bar_a},
        {"nothing focused, backwards: the status bar", std::nullopt, false, RegionKind::StatusBar, status},
        {"the empty left column is skipped", bar_b, true, RegionKind::DocumentArea, page},
        {"from the document area to the right column", page, true, RegionKind::RightColumn, right},
        {"wraps forwards", status, true, RegionKind::MainBar, bar_a},
        {"wraps backwards", bar_a, false, RegionKind::StatusBar, status},
        {"a focus outside the candidates counts as none", ui::Id::of("elsewhere"), true, RegionKind::MainBar, bar_a},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto target = next_region_target(regions, candidates, c.focused, c.forwards);
        ASSERT_TRUE(target);
        EXPECT_EQ(target->kind, c.kind);
        EXPECT_EQ(target->widget, c.widget);
    }
    EXPECT_FALSE(next_region_target(regions, {}, std::nullopt, true)) << "no control anywhere";
}

TEST(NextRegionTarget, EqualRoundedTopsAreOrderedByTheirLeftEdges) {
    const std::vector<NavRegion> regions = {{RegionKind::MainBar, rect(0, 0, 1000, 44)}};
    const std::vector<FocusCandidate> candidates = {
        {ui::Id::of("right"), rect(500, 10.2f, 520, 30)},
        {ui::Id::of("left"), rect(100, 9.8f, 120, 30)},
    };
    EXPECT_EQ(next_region_target(regions, candidates, std::nullopt, true)->widget, ui::Id::of("left"));
}

class RegionNavigation : public ::testing::Test {
protected:
    void SetUp() override {
        auto engine = core::engine::initialize_pdf_engine();
        ASSERT_TRUE(engine.has_value());
        app_ = std::make_unique<App>(build_app_state(AppStart{.engine_status = *engine}, &storage_));
    }

    // A window with a main bar holding two buttons and a document area
    // holding one; F6 handled after them, as the pass does.
    void frame() {
        harness_.run([&](ui::Context& ctx) {
            ui::TopBottomPanel{.id = ui::Id::of("main-bar"), .exact_height = 44.0f}.show(ctx, [&](ui::Ui& ui) {
                ui.horizontal([&](ui::Ui& row) {
                    row.button("Open");
                    row.button("Save");
                });
            });
            const ui::PanelOutput central = ui::CentralPanel{}.show(ctx, [&](ui::Ui& ui) {
                page_button = ui.button("Page").id;
            });
            app_->document_area_rect = central.rect;
            navigate_regions(*app_, ctx);
        });
    }
    std::optional<ui::Id> focused() { return harness_.ctx().focus().focused(); }

    quorvane::testing::MemoryStorage storage_;
    ui::testing::Harness harness_{{900.0f, 600.0f}};
    std::unique_ptr<App> app_;
    ui::Id page_button{};
};

TEST_F(RegionNavigation, F6MovesBetweenRegionsAndShiftF6Back) {
    frame();
    frame();
    harness_.key_press(ui::Key::F6);
    frame();
    frame();
    const std::optional<ui::Id> first = focused();
    ASSERT_TRUE(first);
    EXPECT_NE(*first, page_button) << "the main bar comes first";
    EXPECT_EQ(app_->last_focus_region, static_cast<std::uint8_t>(RegionKind::MainBar));
    harness_.key_press(ui::Key::F6);
    frame();
    frame();
    EXPECT_EQ(focused(), page_button);
    EXPECT_EQ(app_->last_focus_region, static_cast<std::uint8_t>(RegionKind::DocumentArea));
    harness_.key_press(ui::Key::F6, ui::Modifiers::with_shift());
    frame();
    frame();
    EXPECT_EQ(focused(), first);
}

TEST_F(RegionNavigation, NothingMovesWhileADialogIsOpenOrAPopupShows) {
    frame();
    app_->blocking_dialog = dialogs::BlockingDialog{};
    harness_.key_press(ui::Key::F6);
    frame();
    frame();
    EXPECT_FALSE(focused());
    app_->blocking_dialog.reset();
    harness_.ctx().memory().open_popup(ui::Id::of("some-menu"));
    harness_.key_press(ui::Key::F6);
    frame();
    frame();
    EXPECT_FALSE(focused());
}

} // namespace
} // namespace quorvane::app::app
