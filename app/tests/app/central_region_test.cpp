// The window's central region run through whole window frames: the region's
// rectangle and fill, the drop target over an open document and the pages
// drawn by the document area.
#include "app/src/app/drop_targets.hpp"
#include "app/src/app/hand/central_region.hpp"
#include "app/src/i18n/translate.hpp"
#include "app/src/ui/context.hpp"
#include "app/tests/app/window_driver.hpp"
#include "core/src/engine/page_queries.hpp"

namespace quorvane::app::app {
namespace {

class CentralRegion : public ::testing::Test {
protected:
    quorvane::testing::WindowDriver driver_{"central-region"};
    App& app() { return driver_.app(); }

    // The widget whose accessibility node carries `label` (the tree is
    // built while accessibility is on); the null id when there is none.
    ui::Id find_button_labelled(std::string_view label) {
        driver_.harness().ctx().set_accessibility_active(true);
        driver_.frame();
        const ui::TreeUpdate* tree = driver_.harness().accessibility_tree();
        if (tree == nullptr) {
            return {};
        }
        for (const auto& [id, node] : tree->nodes) {
            if (node.label == label) {
                return id;
            }
        }
        return {};
    }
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

TEST_F(CentralRegion, ADocumentWithoutPagesOffersABlankPage) {
    driver_.open(driver_.write_pdf("empty.pdf", 0));
    driver_.frame();
    driver_.frame();
    const auto& tab = *app().active_tab;
    ASSERT_EQ(core::engine::document_page_count(*tab.document), 0u);
    // No page view: nothing drawn, no layout.
    EXPECT_TRUE(tab.view.drawn_pages.empty());
    EXPECT_TRUE(tab.view.page_view.layout.rows.empty());
    const ui::Id button = find_button_labelled(i18n::tr("organize-insert-blank"));
    ASSERT_FALSE(button.is_null()) << "no blank-page button";
    const ui::WidgetRect* rect = driver_.harness().widget(button);
    ASSERT_NE(rect, nullptr);
    EXPECT_TRUE(app().central_rect.shrink(31).contains(rect->rect.center()));
    driver_.harness().click(rect->rect.center());
    ASSERT_TRUE(driver_.frames_until([&] {
        const auto& active = *app().active_tab;
        return active.document && core::engine::document_page_count(*active.document) == 1;
    }));
}

} // namespace
} // namespace quorvane::app::app
