// Stepping to a redaction mark brings the mark's place into view on pages
// turned by their own /Rotate: the mark's rectangle is in the page's user
// space, the view's target in the page as shown.
#include "app/src/app/redaction_panel/redaction_host.hpp"
#include "app/tests/app/window_driver.hpp"
#include "core/tests/support/turned_pages_pdf.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace quorvane::app::app::redaction_panel {
namespace {

TEST(RedactionMarkTargets, TheMarkLandsWhereItsTurnedPageShowsIt) {
    // Four pages of 200 × 100 points, each turned by its own /Rotate.
    quorvane::testing::WindowDriver driver{"redaction-turned-pages"};
    const std::filesystem::path path = driver.folder() / "turned.pdf";
    std::ofstream(path, std::ios::binary) << quorvane::testing::turned_pages_pdf(200, 100);
    driver.open(path.string());
    driver.frame();
    tabs::Tab& tab = *driver.app().active_tab;

    // The mark x 10..30, y 20..40 of user space. Upright, the page shows it
    // 60..80 from its top; each clockwise quarter turn carries the page's
    // top-left corner to the top right.
    struct Case {
        std::uint64_t page;
        ui::Rect expected;
    };
    const Case cases[] = {
        {0, ui::Rect{{10, 60}, {30, 80}}},
        {1, ui::Rect{{20, 10}, {40, 30}}},
        {2, ui::Rect{{170, 20}, {190, 40}}},
        {3, ui::Rect{{60, 170}, {80, 190}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        RedactionPanelView view;
        view.marks = {RedactionMarkEntry{.page = c.page, .annotation = 7, .rect = {10, 20, 30, 40}}};
        tab.view.page_view.scroll_target.reset();
        apply_redaction_requests(driver.app(), view, RedactionPanelRequests{.next = true});
        ASSERT_TRUE(tab.view.page_view.scroll_target.has_value());
        const viewer::ScrollTarget& target = *tab.view.page_view.scroll_target;
        EXPECT_EQ(target.page, c.page);
        EXPECT_EQ(target.kind, viewer::ScrollTarget::Kind::PageRect);
        EXPECT_NEAR(target.area.min.x, c.expected.min.x, 0.01f);
        EXPECT_NEAR(target.area.min.y, c.expected.min.y, 0.01f);
        EXPECT_NEAR(target.area.max.x, c.expected.max.x, 0.01f);
        EXPECT_NEAR(target.area.max.y, c.expected.max.y, 0.01f);
    }
}

} // namespace
} // namespace quorvane::app::app::redaction_panel
