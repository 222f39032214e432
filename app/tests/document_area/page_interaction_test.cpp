#include "app/src/document_area/page_interaction.hpp"

#include "app/src/ui/testing/harness.hpp"
#include "app/src/ui/ui_builder.hpp"

#include <gtest/gtest.h>

namespace quorvane::app::document_area {
namespace {

TEST(PageInteraction, RecordsEachPageDrawnInDrawingOrder) {
    ui::testing::Harness harness({800.0f, 600.0f}, 1.0f);
    text_selection::TextSelectionState selection;
    const std::vector<viewer::PageExtent> sizes{{100, 200}, {300, 400}, {500, 600}};
    std::vector<DrawnPage> drawn{{.page = 99}}; // what the previous frame left is not the caller's to keep
    drawn.clear();
    harness.run_ui([&](ui::Ui& ui) {
        PageInteractionCaptures captures{
            .page_sizes = sizes, .selection = selection, .selection_may_react = false, .pages_drawn = drawn};
        page_interaction_actions(captures, ui.painter(), 2, ui::Rect{{10, 10}, {110, 130}});
        page_interaction_actions(captures, ui.painter(), 1, ui::Rect{{10, 150}, {110, 280}});
    });
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_EQ(drawn[0].page, 2u);
    EXPECT_EQ(drawn[0].size, (viewer::PageExtent{500, 600}));
    EXPECT_EQ(drawn[0].rect, (ui::Rect{{10, 10}, {110, 130}}));
    EXPECT_EQ(drawn[1].page, 1u);
    EXPECT_EQ(drawn[1].size, (viewer::PageExtent{300, 400}));
}

TEST(PageInteraction, APressStartsASelectionOnlyWhenTheSelectionMayReact) {
    for (const bool may_react : {true, false}) {
        SCOPED_TRACE(may_react);
        ui::testing::Harness harness({800.0f, 600.0f}, 1.0f);
        text_selection::TextSelectionState selection;
        const std::vector<viewer::PageExtent> sizes{{600, 800}};
        std::vector<DrawnPage> drawn;
        const auto frame = [&] {
            drawn.clear();
            selection.pressed_on_page = false;
            harness.run_ui([&](ui::Ui& ui) {
                PageInteractionCaptures captures{
                    .page_sizes = sizes, .selection = selection, .selection_may_react = may_react, .pages_drawn = drawn};
                page_interaction_actions(captures, ui.painter(), 0, ui::Rect{{50, 50}, {650, 850}});
            });
        };
        frame();
        harness.pointer_press({200, 200});
        frame();
        EXPECT_EQ(selection.pressed_on_page, may_react);
        EXPECT_EQ(drawn.size(), 1u);
    }
}

} // namespace
} // namespace quorvane::app::document_area
