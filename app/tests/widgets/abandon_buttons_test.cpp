#include "app/src/app/abandon_buttons.hpp"

#include "app/src/i18n/translate.hpp"
#include "app/src/ui/focus.hpp"
#include "app/src/ui/keys.hpp"
#include "app/src/ui/testing/harness.hpp"
#include "app/src/ui/ui_builder.hpp"

#include <gtest/gtest.h>

namespace quorvane::app::app {
namespace {

// Draws the row in a frame and gives back the two buttons' rectangles.
struct AbandonRow {
    ui::testing::Harness harness;
    std::uint8_t answer = 2;

    void frame() {
        harness.run_ui([&](ui::Ui& ui) {
            ui.horizontal([&](ui::Ui& row) { abandon_dialog_buttons(answer, row); });
        });
    }
};

TEST(AbandonDialogButtons, TheAnswerChangesOnlyWhenAButtonIsActivated) {
    i18n::set_thread_language(i18n::UiLanguage::English);
    AbandonRow row;
    row.harness.run_ui_until_settled([&](ui::Ui& ui) {
        ui.horizontal([&](ui::Ui& r) { abandon_dialog_buttons(row.answer, r); });
    });
    EXPECT_EQ(row.answer, 2) << "no button activated: the caller's value stays";

    // Find the buttons by the widgets the last pass registered.
    std::vector<ui::Rect> buttons;
    std::vector<ui::Id> ids;
    for (const auto& w : row.harness.ctx().widget_rects().all()) {
        if (w.sense.clicks) {
            buttons.push_back(w.rect);
            ids.push_back(w.id);
        }
    }
    ASSERT_EQ(buttons.size(), 2u);
    ASSERT_LT(buttons[0].min.x, buttons[1].min.x) << "continue first, left to right";
    EXPECT_GE(buttons[0].width(), 88.0f);
    EXPECT_GE(buttons[1].width(), 88.0f);
    EXPECT_GE(buttons[1].height(), 28.0f);

    row.harness.click(buttons[1].center());
    row.frame();
    EXPECT_EQ(row.answer, abandon_discard);
    row.harness.click(buttons[0].center());
    row.frame();
    EXPECT_EQ(row.answer, abandon_continue);
    row.frame();
    EXPECT_EQ(row.answer, abandon_continue);

    // The discard button with keyboard focus, activated by a key.
    row.harness.ctx().focus().request(ids[1]);
    row.harness.key_press(ui::Key::Enter);
    row.frame();
    EXPECT_EQ(row.answer, abandon_discard);
}

} // namespace
} // namespace quorvane::app::app
