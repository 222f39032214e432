// The window's central region run through whole window frames: the region's
// rectangle and fill, the drop target over an open document and the pages
// drawn by the document area.
#include "app/src/app/drop_targets.hpp"
#include "app/src/app/hand/central_region.hpp"
#include "app/tests/app/window_driver.hpp"

namespace quorvane::app::app {
namespace {

class CentralRegion : public ::testing::Test {
protected:
    quorvane::testing::WindowDriver driver_{"central-region"};
    App& app() { return driver_.app(); }
};

TEST(CentralRegionFill, PagesLieOnThePageAreaBackground) {
    EXPECT_EQ(central_region_fill(true, false), ui::Color32::hex(0xdde1e6));
    EXPECT_EQ(central_region_fill(true, true), ui::Color32::hex(0x15171a));
    EXPECT_EQ(central_region_fill(false, false), ui::Color32::hex(0xf5f6f8));
    EXPECT_EQ(central_region_fill(false, true), ui::Color32::hex(0x1b1d21));
}

TEST_F(CentralRegion, ShowsTheOpenDocumentsPagesAndTheDropTargetWhileFilesHover) {
    driver_.open(driver_.write_pdf("pages.pdf", 4));
    driver_.frame();
    driver_.frame();
    const ui::Rect region = app().central_rect;
    EXPECT_GT(region.width(), 200.0f);
    EXPECT_GT(region.height(), 200.0f);
    const auto& drawn = app().active_tab->view.drawn_pages;
    ASSERT_FALSE(drawn.empty());
    EXPECT_EQ(drawn.front().page, 0u);
    EXPECT_TRUE(region.contains(drawn.front().rect.center()));
    EXPECT_FALSE(driver_.harness().layer_shown(drop_targets_layer()));

    driver_.harness().hover_files({driver_.folder() / "scan.png"});
    driver_.frame();
    EXPECT_TRUE(driver_.harness().layer_shown(drop_targets_layer()));
    driver_.frame();
    EXPECT_FALSE(driver_.harness().layer_shown(drop_targets_layer()));
}

} // namespace
} // namespace quorvane::app::app
