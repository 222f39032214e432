// The form's widgets over a drawn page: a click on a fillable widget is
// kept for the frame, at the widget's place on the screen also when the
// view is turned; widgets that cannot be filled take no click.
#include "app/src/app/form_filling/widget_overlay.hpp"

#include "app/src/text_selection/selection_state.hpp"
#include "app/src/ui/testing/harness.hpp"
#include "app/src/ui/ui_builder.hpp"

#include <gtest/gtest.h>

namespace quorvane::app::app::form_filling {
namespace {

using core::forms::FormFieldInfo;

FormFieldInfo field(std::string name, std::uint8_t kind, std::array<float, 4> rect, bool read_only = false,
                    bool hidden = false) {
    FormFieldInfo f{.full_name = std::move(name), .kind = kind, .read_only = read_only};
    core::forms::FieldWidgetInfo widget{.page = 0, .rect = rect, .hidden = hidden};
    f.widgets.push_back(widget);
    return f;
}

// A page of 200 × 300 points drawn at its size at the window's top-left
// corner, turned `turns` quarter turns by the view.
struct OverlayWindow {
    ui::testing::Harness harness{{600.0f, 600.0f}};
    std::vector<FormFieldInfo> fields;
    std::uint8_t turns = 0;
    WidgetOverlay overlay;
    ui::Rect page_rect{};

    void frame(ui::Ui& ui) {
        overlay.clicks.clear();
        overlay.fields = &fields;
        const ui::Vec2 size = turns % 2 == 0 ? ui::Vec2{200, 300} : ui::Vec2{300, 200};
        page_rect = ui::Rect::from_min_size(ui.max_rect().min, size);
        ui::Painter painter = ui.painter();
        show_widget_overlay(overlay, painter, 0, text_selection::PageGeometry{page_rect, 200, 300, turns});
    }
    std::vector<WidgetClick> click(ui::Vec2 page_point) {
        harness.click(page_rect.min + page_point);
        std::vector<WidgetClick> seen;
        for (int i = 0; i < 3; ++i) {
            (void)harness.run_ui([&](ui::Ui& ui) { frame(ui); });
            seen.insert(seen.end(), overlay.clicks.begin(), overlay.clicks.end());
        }
        return seen;
    }
};

TEST(FormWidgetOverlay, ClicksOnFillableWidgetsAreKept) {
    OverlayWindow w;
    w.fields = {field("box", core::forms::checkbox_field_kind, {10, 30, 30, 50}),
                field("locked", core::forms::text_field_kind, {10, 100, 150, 120}, true),
                field("unseen", core::forms::text_field_kind, {10, 150, 150, 170}, false, true),
                field("button", core::forms::push_button_field_kind, {10, 200, 80, 220})};
    (void)w.harness.run_ui([&](ui::Ui& ui) { w.frame(ui); });
    const auto clicks = w.click({20, 40});
    ASSERT_EQ(clicks.size(), 1U);
    EXPECT_EQ(clicks[0].full_name, "box");
    EXPECT_EQ(clicks[0].widget, 0U);
    EXPECT_FLOAT_EQ(clicks[0].screen_rect[0], w.page_rect.min.x + 10);
    EXPECT_FLOAT_EQ(clicks[0].screen_rect[3], w.page_rect.min.y + 50);
    for (const ui::Vec2 elsewhere : {ui::Vec2{50, 110}, ui::Vec2{50, 160}, ui::Vec2{40, 210}, ui::Vec2{100, 40}}) {
        EXPECT_TRUE(w.click(elsewhere).empty()) << elsewhere.x << "," << elsewhere.y;
    }
}

TEST(FormWidgetOverlay, ATurnedViewPlacesTheWidgetWhereItIsShown) {
    OverlayWindow w;
    w.turns = 1;
    w.fields = {field("box", core::forms::checkbox_field_kind, {10, 30, 30, 50})};
    (void)w.harness.run_ui([&](ui::Ui& ui) { w.frame(ui); });
    // A quarter turn clockwise: the page's left edge is at the top, its top
    // edge on the right (300 points wide): page (x, y) shows at (300 − y, x).
    EXPECT_TRUE(w.click({20, 40}).empty());
    const auto clicks = w.click({300 - 40, 20});
    ASSERT_EQ(clicks.size(), 1U);
    EXPECT_EQ(clicks[0].full_name, "box");
}

TEST(FormWidgetOverlay, TheEditedWidgetLeavesItsPlaceToTheEditor) {
    OverlayWindow w;
    w.fields = {field("name", core::forms::text_field_kind, {10, 30, 110, 50})};
    w.overlay.editing = std::pair{std::string("name"), std::size_t{0}};
    (void)w.harness.run_ui([&](ui::Ui& ui) { w.frame(ui); });
    ASSERT_TRUE(w.overlay.editing_rect);
    EXPECT_FLOAT_EQ((*w.overlay.editing_rect)[0], w.page_rect.min.x + 10);
    EXPECT_FLOAT_EQ((*w.overlay.editing_rect)[2], w.page_rect.min.x + 110);
    EXPECT_TRUE(w.click({50, 40}).empty());
}

} // namespace
} // namespace quorvane::app::app::form_filling
