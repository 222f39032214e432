// The pan and zoom gestures over the document: which drags pan in which
// mode, what the document area is told, clicks with the zoom key.
#include "app/src/app/hand/pan_zoom.hpp"

#include "app/src/app/tabs/tab.hpp"
#include "app/src/document_area/document_area.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace quorvane::app::app::hand {
namespace {

using ui::Event;
using ui::PointerButton;
using ui::Vec2;

constexpr std::uint8_t read_mode = 0;
constexpr std::uint8_t edit_mode = 1;
constexpr std::uint8_t organize_mode = 3;

GestureInputs pages_at(std::uint8_t mode, bool simple = false) {
    return GestureInputs{.mode = mode, .simple_interface = simple, .gesture_rect = ui::Rect{{0, 0}, {500, 400}}};
}

std::vector<Event> drag(PointerButton button, Vec2 from, Vec2 via, Vec2 to) {
    return {Event::pointer_button(from, button, true), Event::pointer_moved(via), Event::pointer_button(to, button, false)};
}

TEST(PanDrags, WhichDragPansInWhichMode) {
    struct Case {
        std::string_view name;
        std::uint8_t mode;
        bool simple;
        bool pan_key;
        PointerButton button;
        bool pans;
        bool taken;
    };
    const Case cases[] = {
        {"middle in read", read_mode, false, false, PointerButton::Middle, true, true},
        {"middle in organize", organize_mode, false, false, PointerButton::Middle, true, true},
        {"primary in read", read_mode, true, false, PointerButton::Primary, false, false},
        {"primary in organize, simple", organize_mode, true, false, PointerButton::Primary, false, false},
        {"primary in edit, advanced", edit_mode, false, false, PointerButton::Primary, false, false},
        {"primary in edit, simple", edit_mode, true, false, PointerButton::Primary, true, false},
        {"primary in read with the pan key", read_mode, false, true, PointerButton::Primary, true, true},
        {"primary in edit, simple, with the pan key", edit_mode, true, true, PointerButton::Primary, true, true},
        {"secondary never", read_mode, true, true, PointerButton::Secondary, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HandGestureState state{.pan_key_held = c.pan_key};
        const auto events = drag(c.button, {100, 100}, {110, 130}, {120, 140});
        const GestureOutcome out = run_gestures(state, pages_at(c.mode, c.simple), events);
        EXPECT_EQ(out.delta, (c.pans ? Vec2{20, 40} : Vec2{}));
        EXPECT_EQ(out.pointer_taken, c.taken);
        EXPECT_EQ(state.pan_button, no_pan_button) << "the release ended it";
    }
}

TEST(PanDrags, APressOverAMenuOrOutsideThePagesStartsNothing) {
    HandGestureState state;
    GestureInputs inputs = pages_at(read_mode);
    inputs.press_reaches_page = [](Vec2 p) { return p.x > 200; }; // a menu over the left part
    auto out = run_gestures(state, inputs, drag(PointerButton::Middle, {100, 100}, {150, 100}, {160, 100}));
    EXPECT_EQ(out.delta, Vec2{});
    EXPECT_FALSE(out.pointer_taken);
    out = run_gestures(state, inputs, drag(PointerButton::Middle, {600, 100}, {650, 100}, {660, 100}));
    EXPECT_EQ(out.delta, Vec2{}) << "outside the pages";
    inputs.gesture_rect.reset();
    out = run_gestures(state, inputs, drag(PointerButton::Middle, {300, 100}, {350, 100}, {360, 100}));
    EXPECT_EQ(out.delta, Vec2{}) << "no pages: no gesture";
}

TEST(PanDrags, ASimpleDragLeavesTheClickToTheDocumentArea) {
    HandGestureState state;
    GestureInputs inputs = pages_at(edit_mode, true);
    inputs.primary_down = true;
    const std::vector<Event> press{Event::pointer_button({50, 50}, PointerButton::Primary, true)};
    GestureOutcome out = run_gestures(state, inputs, press);
    EXPECT_FALSE(out.pointer_taken);
    EXPECT_TRUE(state.pan_simple_drag);
    const std::vector<Event> move{Event::pointer_moved({40, 70})};
    out = run_gestures(state, inputs, move);
    EXPECT_EQ(out.delta, (Vec2{-10, 20}));
    EXPECT_FALSE(out.pointer_taken);
}

TEST(PanDrags, ThePointerLeavingTheWindowResumesWithoutAJump) {
    HandGestureState state;
    GestureInputs inputs = pages_at(read_mode);
    inputs.middle_down = true;
    const std::vector<Event> first{
        Event::pointer_button({10, 10}, PointerButton::Middle, true), Event::pointer_moved({20, 10}), Event::pointer_gone()};
    EXPECT_EQ(run_gestures(state, inputs, first).delta, (Vec2{10, 0}));
    const std::vector<Event> back{Event::pointer_moved({300, 300}), Event::pointer_moved({305, 310})};
    EXPECT_EQ(run_gestures(state, inputs, back).delta, (Vec2{5, 10}));
}

TEST(PanDrags, AMissedReleaseEndsTheDrag) {
    HandGestureState state;
    GestureInputs inputs = pages_at(read_mode);
    inputs.middle_down = true;
    (void)run_gestures(state, inputs, std::vector<Event>{Event::pointer_button({10, 10}, PointerButton::Middle, true)});
    EXPECT_EQ(state.pan_button, 2);
    inputs.middle_down = true;
    EXPECT_TRUE(run_gestures(state, inputs, {}).pointer_taken) << "still dragging";
    inputs.middle_down = false;
    const GestureOutcome out = run_gestures(state, inputs, {});
    EXPECT_EQ(state.pan_button, no_pan_button);
    EXPECT_FALSE(out.pointer_taken);
}

TEST(ZoomClicks, EachPrimaryClickZoomsAroundIt) {
    HandGestureState state{.zoom_key_held = true};
    GestureInputs inputs = pages_at(read_mode);
    const std::vector<Event> clicks{
        Event::pointer_button({100, 100}, PointerButton::Primary, true),
        Event::pointer_button({100, 100}, PointerButton::Primary, false),
        Event::pointer_button({200, 150}, PointerButton::Primary, true, ui::Modifiers::with_alt()),
        Event::pointer_button({900, 150}, PointerButton::Primary, true), // outside the pages
        Event::pointer_button({120, 100}, PointerButton::Secondary, true),
    };
    const GestureOutcome out = run_gestures(state, inputs, clicks);
    ASSERT_EQ(out.zoom_clicks.size(), 2u);
    EXPECT_EQ(out.zoom_clicks[0].pos, (Vec2{100, 100}));
    EXPECT_FALSE(out.zoom_clicks[0].alt);
    EXPECT_TRUE(out.zoom_clicks[1].alt);
    EXPECT_TRUE(out.pointer_taken) << "the zoom key owns the pointer";

    float zoom = 1.0f;
    zoom = zoom_after_click(zoom, false);
    EXPECT_FLOAT_EQ(zoom, 1.25f);
    EXPECT_FLOAT_EQ(zoom_after_click(zoom, false), 1.5625f);
    EXPECT_FLOAT_EQ(zoom_after_click(1.0f, true), 0.8f);
}

TEST(ZoomClicks, StopAtTheLargestZoom) {
    auto tab = tabs::assemble_tab({}, {});
    tab->zoom = 7.0f;
    for (int i = 0; i < 3; ++i) {
        document_area::set_view_zoom_at_anchor(*tab, Vec2{10, 10}, zoom_after_click(tab->zoom, false));
    }
    EXPECT_FLOAT_EQ(tab->zoom, document_area::max_zoom);
}

TEST(PrimaryDragPans, ByModeInTheSimpleInterface) {
    const bool expected[6] = {false, true, true, false, true, true};
    for (std::uint8_t mode = 0; mode < 6; ++mode) {
        EXPECT_EQ(primary_drag_pans(mode, true), expected[mode]) << int(mode);
        EXPECT_FALSE(primary_drag_pans(mode, false)) << int(mode);
    }
    EXPECT_FALSE(primary_drag_pans(9, true));
}

} // namespace
} // namespace quorvane::app::app::hand
