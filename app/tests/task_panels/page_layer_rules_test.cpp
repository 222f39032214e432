// The edit layer's rules: a press's page point, the redaction mark it hits,
// the primary-button events on a page with their journal line, and the
// hatching of locked replace hits.
#include "app/src/app/edit_layer/page_layer_rules.hpp"

#include "app/src/ui/input.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace quorvane::app::app::edit_layer {
namespace {

const ui::Rect page_rect{{100, 50}, {300, 150}}; // a 400 × 200 page at half size

TEST(PagePoint, ScalesFromTheScreenRectangleEdgesIncluded) {
    using P = std::array<float, 2>;
    EXPECT_EQ(screen_to_page_point(page_rect, {400, 200}, {200, 100}), (P{200, 100}));
    EXPECT_EQ(screen_to_page_point(page_rect, {400, 200}, {300, 150}), (P{400, 200}));
    EXPECT_FALSE(screen_to_page_point(page_rect, {400, 200}, {300.5f, 150}));
    // A rectangle without extent still gives a finite point.
    const auto flat = screen_to_page_point(ui::Rect{{10, 10}, {10, 10}}, {400, 200}, {10, 10});
    ASSERT_TRUE(flat);
    EXPECT_TRUE(std::isfinite((*flat)[0]));
}

TEST(MarkPress, TheLastVisibleMarkWithAZoneUnderThePointIsHit) {
    const std::vector<RedactionMarkZones> marks{
        {.id = 1, .flags = 0, .zones = {{10, 10, 50, 50}}},
        {.id = 2, .flags = 0, .zones = {{60, 60, 70, 70}, {40, 40, 30, 30}}}, // corners in either order
        {.id = 3, .flags = 0x02, .zones = {{0, 0, 100, 100}}},                // hidden
        {.id = 4, .flags = 0x20, .zones = {{0, 0, 100, 100}}},                // no view
    };
    EXPECT_EQ(hit_redaction_mark(marks, {35, 35}), 2u);
    EXPECT_EQ(hit_redaction_mark(marks, {10, 10}), 1u); // edges included
    EXPECT_EQ(hit_redaction_mark(marks, {90, 90}), std::nullopt);
}

ui::Event button(ui::Vec2 pos, bool pressed, ui::PointerButton which = ui::PointerButton::Primary) {
    return ui::Event::pointer_button(pos, which, pressed);
}

TEST(PagePointer, PressesAndReleasesOfThePrimaryButtonOnThePage) {
    const std::vector<ui::Event> click{button({150, 60}, true), button({150, 60}, false)};
    const PagePointerEvents both = primary_events_in(click, page_rect);
    EXPECT_TRUE(both.pressed && both.released);
    const std::vector<ui::Event> elsewhere{button({10, 10}, true), button({150, 60}, true, ui::PointerButton::Secondary)};
    const PagePointerEvents none = primary_events_in(elsewhere, page_rect);
    EXPECT_FALSE(none.pressed || none.released);
}

TEST(PagePointer, OneJournalLineNamesTheActionAndTheTools) {
    const PointerJournalState state{.page = 2,
                                    .page_data = true,
                                    .tool_mode = "Select",
                                    .tool_target = "Text",
                                    .image_selected = false,
                                    .text_input = true};
    EXPECT_EQ(pointer_journal_line({.pressed = true, .released = true}, state),
              "Modifier, appui et relâché page 2 : couche oui, outil Select Text, image false, saisie true");
    EXPECT_EQ(pointer_journal_line({.pressed = true}, state),
              "Modifier, appui page 2 : couche oui, outil Select Text, image false, saisie true");
    PointerJournalState other = state;
    other.page_data = false;
    other.tool_mode = "AddText";
    EXPECT_EQ(pointer_journal_line({.released = true}, other),
              "Modifier, relâché page 2 : couche non, outil AddText Text, image false, saisie true");
    EXPECT_EQ(pointer_journal_line({}, state), "");
}

TEST(ReplaceHatch, FortyFiveDegreeLinesFourPixelsApartInsideTheRectangle) {
    const ui::Rect rect{{0, 0}, {20, 8}};
    const auto lines = hatch_lines(rect);
    // Starts 8 px left of the left edge (that line only touches the corner)
    // and steps by 4 up to the right edge.
    EXPECT_EQ(lines.size(), 6u);
    for (const auto& [a, b] : lines) {
        EXPECT_GE(a.x, rect.min.x);
        EXPECT_LE(b.x, rect.max.x);
        EXPECT_GE(std::min(a.y, b.y), rect.min.y);
        EXPECT_LE(std::max(a.y, b.y), rect.max.y);
        EXPECT_NEAR(b.x - a.x, a.y - b.y, 1e-4f); // 45° upward to the right
    }
    // The first, from x = -4 at the bottom, enters at the left edge half way up.
    EXPECT_EQ(lines.front().first.x, 0.0f);
    EXPECT_NEAR(lines.front().first.y, 4.0f, 1e-4f);
    EXPECT_NEAR(lines.back().second.x, 20.0f, 1e-4f);
    EXPECT_TRUE(hatch_lines(ui::Rect{{0, 0}, {0, 0}}).empty());
}

} // namespace
} // namespace quorvane::app::app::edit_layer
