// The sides of the window around the document area: the rail, the task
// panel of a narrow window, the panel closed after a text recognition, and
// the inspector that opens by itself.
#include "app/src/app/mode_panels.hpp"

#include "app/src/app/mode_request.hpp"
#include "app/src/app/modes/work_modes.hpp"
#include "app/tests/app/window_driver.hpp"

namespace quorvane::app::app {
namespace {

bool shown(quorvane::testing::WindowDriver& driver, std::string_view panel) {
    return driver.harness().layer_shown(ui::LayerId{ui::Order::Background, ui::Id::of(panel)});
}

class SidePanels : public ::testing::Test {
protected:
    void SetUp() override {
        driver_.frame();
        driver_.open(driver_.write_pdf("sides.pdf", 3));
        driver_.frame();
    }
    App& app() { return driver_.app(); }
    void width(float w) { driver_.harness().set_screen_size({w, 700.0f}); }

    quorvane::testing::WindowDriver driver_{"sides"};
};

TEST_F(SidePanels, ANarrowWindowGivesTheTaskPanelTheRailsPlace) {
    struct Case {
        std::string_view name;
        float width;
        std::uint8_t panel;
        std::uint32_t placing;
        bool rail;
    };
    const Case cases[] = {
        {"800 wide: the panel alone", 800.0f, 5, 0, false},
        {"1000 wide: the rail beside it", 1000.0f, 5, 0, true},
        {"900 wide is not narrow", 900.0f, 5, 0, true},
        {"the links panel never hides the rail", 800.0f, 7, 0, true},
        {"the signing panel while a signature is placed", 800.0f, 2, 1, true},
        {"the signing panel otherwise", 800.0f, 2, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        width(c.width);
        app().active_task_panel = c.panel;
        app().signature_placement_state = c.placing;
        driver_.frame();
        EXPECT_EQ(shown(driver_, "pages-sidebar"), c.rail);
        EXPECT_EQ(shown(driver_, "task-panel"), c.panel != 7);
    }
}

TEST_F(SidePanels, ARecognitionClosesTheTaskPanelOfANarrowWindowOnly) {
    struct Case {
        std::string_view name;
        float width;
        std::uint8_t panel;
        bool closed;
    };
    const Case cases[] = {
        {"narrow", 899.0f, 5, true},
        {"wide enough", 900.0f, 5, false},
        {"the links panel stays", 600.0f, 7, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        width(c.width);
        app().active_task_panel = c.panel;
        app().ocr_result_applied = true;
        driver_.frame();
        EXPECT_EQ(app().active_task_panel == no_task_panel, c.closed);
        EXPECT_FALSE(app().ocr_result_applied) << "read once";
        close_task_panel(app());
    }
}

TEST_F(SidePanels, TheInspectorOpensWhenTheSubjectChangesWithThePointerIdle) {
    width(1200.0f);
    switch_app_mode(app(), AppMode::Annotate);
    app().inspector_shown = false;
    driver_.frame();
    EXPECT_TRUE(shown(driver_, "inspector-strip")) << "the collapsed inspector";

    // A tool chosen while a button is held does not open it.
    driver_.harness().pointer_press({5.0f, 690.0f});
    app().active_tab->annotation_tool = 1;
    driver_.frame();
    EXPECT_FALSE(app().inspector_shown);
    driver_.harness().pointer_release({5.0f, 690.0f});
    driver_.frame();
    EXPECT_FALSE(app().inspector_shown) << "not in the frame of the release";
    driver_.frame();
    EXPECT_TRUE(app().inspector_shown);
    driver_.frame();
    EXPECT_TRUE(shown(driver_, "inspector"));

    // Closed by the user, it stays closed until the subject changes again.
    app().inspector_shown = false;
    driver_.frame();
    driver_.frame();
    EXPECT_FALSE(app().inspector_shown);
    app().active_tab->annotation_tool = 2;
    driver_.frame();
    EXPECT_TRUE(app().inspector_shown);
}

TEST_F(SidePanels, NothingOnTheSidesInFullScreen) {
    app().presentation_active = true;
    driver_.frame();
    EXPECT_FALSE(shown(driver_, "pages-sidebar"));
    EXPECT_FALSE(shown(driver_, "status-bar"));
}

TEST_F(SidePanels, AModePickedDuringThePassIsAppliedAfterTheCentralArea) {
    request_app_mode(driver_.harness().ctx(), AppMode::Edit);
    const auto& out = driver_.frame();
    EXPECT_EQ(app().mode, AppMode::Edit);
    ASSERT_TRUE(out.repaint_delay);
    EXPECT_EQ(*out.repaint_delay, 0.0);
    driver_.frame();
    EXPECT_EQ(app().mode, AppMode::Edit) << "applied once";

    request_app_mode(driver_.harness().ctx(), AppMode::Edit);
    const auto& same = driver_.frame();
    EXPECT_EQ(app().mode, AppMode::Edit);
    ASSERT_TRUE(same.repaint_delay) << "the same mode still repaints";
    EXPECT_EQ(*same.repaint_delay, 0.0);
}

} // namespace
} // namespace quorvane::app::app
