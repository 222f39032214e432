#include "app/src/app/view_rotation.hpp"

#include "app/src/app/app_state.hpp"
#include "app/src/render_worker/render_worker.hpp"
#include "app/tests/app/window_driver.hpp"

#include <gtest/gtest.h>

namespace quorvane::app::app {
namespace {

struct TurnCase {
    std::uint8_t from;
    bool clockwise;
    std::uint8_t to;
};

TEST(ViewTurns, GoAQuarterAtATimeBothWays) {
    const TurnCase cases[] = {
        {0, true, 1}, {1, true, 2}, {3, true, 0}, {0, false, 3}, {3, false, 2}, {1, false, 0}};
    for (const TurnCase& c : cases) {
        auto tab = tabs::assemble_tab({}, {});
        tab->view_rotation = c.from;
        rotate_view(*tab, c.clockwise);
        EXPECT_EQ(tab->view_rotation, c.to) << int(c.from) << (c.clockwise ? " cw" : " ccw");
        EXPECT_FALSE(tab->scroll_request.has_value()); // no current page to keep
    }
}

TEST(ViewTurns, KeepTheCurrentPageInView) {
    auto tab = tabs::assemble_tab({}, {});
    tab->current_page = 4;
    rotate_view(*tab, true);
    EXPECT_EQ(tab->scroll_request, std::optional<std::uint64_t>(4));
    EXPECT_EQ(tab->anchor_page, 4u);
    tab->scroll_request.reset();
    reset_view_rotation(*tab);
    EXPECT_EQ(tab->view_rotation, 0);
    EXPECT_EQ(tab->scroll_request, std::optional<std::uint64_t>(4));
}

class ViewOfPages : public ::testing::Test {
protected:
    void SetUp() override {
        driver_.frame();
        driver_.open(driver_.write_pdf("pages.pdf", 2)); // 612 × 792 points
        driver_.frame();
    }
    App& app() { return driver_.app(); }
    tabs::Tab& tab() { return *app().active_tab; }
    const viewer::PageExtent& first_laid_out() { return tab().view.page_view.layout.page_sizes.at(0); }

    quorvane::testing::WindowDriver driver_{"view-of-pages"};
};

TEST_F(ViewOfPages, TheTurnKeysTurnTheLayoutAndNotTheZoom) {
    EXPECT_EQ(first_laid_out(), (viewer::PageExtent{612, 792}));
    const ui::Modifiers ctrl_shift{.ctrl = true, .shift = true, .command = true};
    driver_.harness().key_press(ui::Key::Plus, ctrl_shift);
    driver_.frame();
    EXPECT_EQ(tab().view_rotation, 1);
    EXPECT_EQ(tab().zoom_mode, tabs::ZoomMode::FitWidth); // no zoom step taken
    driver_.frame();
    EXPECT_EQ(first_laid_out(), (viewer::PageExtent{792, 612}));
    EXPECT_EQ(tab().text_selection.view_rotation, 1);

    driver_.harness().key_press(ui::Key::Minus, ctrl_shift);
    driver_.frame();
    driver_.harness().key_press(ui::Key::Minus, ctrl_shift);
    driver_.frame();
    driver_.frame();
    EXPECT_EQ(tab().view_rotation, 3);
    EXPECT_EQ(tab().zoom_mode, tabs::ZoomMode::FitWidth);
    EXPECT_EQ(first_laid_out(), (viewer::PageExtent{792, 612}));
    EXPECT_EQ(tab().text_selection.view_rotation, 3);
    // The document itself is not turned.
    EXPECT_FALSE(tab().document->modified);
}

struct ToneCase {
    AppMode mode;
    bool night;
    preferences::NightTone tone;
    std::uint8_t expected;
};

TEST_F(ViewOfPages, TheReadingToneReachesThePageImages) {
    const ToneCase cases[] = {
        {AppMode::Read, false, preferences::NightTone::Sepia, render_worker::no_page_tone},
        {AppMode::Read, true, preferences::NightTone::Inverted, 0},
        {AppMode::Read, true, preferences::NightTone::Sepia, 1},
        {AppMode::Read, true, preferences::NightTone::SoftDark, 2},
        {AppMode::Edit, true, preferences::NightTone::Sepia, render_worker::no_page_tone},
        {AppMode::Annotate, true, preferences::NightTone::SoftDark, render_worker::no_page_tone},
    };
    for (const ToneCase& c : cases) {
        app().mode = c.mode;
        app().preferences.night = c.night;
        app().preferences.night_tone = c.tone;
        EXPECT_EQ(effective_page_tone(app()), c.expected);
        const std::uint64_t generation = tab().textures.generation;
        const bool changes = tab().textures.page_tone != c.expected;
        driver_.frame();
        EXPECT_EQ(tab().textures.page_tone, c.expected);
        // A new tone makes new images; the same tone keeps them.
        EXPECT_EQ(tab().textures.generation > generation, changes);
    }
}

} // namespace
} // namespace quorvane::app::app
