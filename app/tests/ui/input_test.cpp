// The input of a pass: chord matching, removal of used presses (so later
// handlers and widgets do not see them), pointer, wheel and file events.
#include "app/src/ui/input.hpp"

#include "app/src/ui/keys.hpp"
#include "app/src/ui/testing/harness.hpp"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

namespace ui = quorvane::app::ui;
using ui::Event;
using ui::InputState;
using ui::Key;
using ui::Modifiers;

constexpr Modifiers none{};
constexpr Modifiers ctrl{.ctrl = true, .command = true};
constexpr Modifiers ctrl_shift{.ctrl = true, .shift = true, .command = true};
constexpr Modifiers ctrl_alt{.alt = true, .ctrl = true, .command = true};
constexpr Modifiers shift{.shift = true};
constexpr Modifiers alt{.alt = true};
constexpr Modifiers alt_shift{.alt = true, .shift = true};
constexpr Modifiers ctrl_only{.ctrl = true}; // ctrl without the command flag
constexpr Modifiers mac_cmd{.mac_cmd = true};

struct MatchCase {
    std::string_view name;
    Modifiers event;
    Modifiers pattern;
    bool logical;
    bool exact;
};

// Test output names the case, not the bytes of the record.
void PrintTo(const MatchCase& c, std::ostream* os) {
    *os << c.name;
}

// The chord rule: Alt and Shift of the chord must be held and extra ones are
// allowed (logically); a chord without Ctrl and Command allows neither; a
// chord with Ctrl or Command needs each it names; with mac_cmd the event
// needs mac_cmd and the same ctrl.
const MatchCase match_cases[] = {
    {"plain_plain", none, none, true, true},
    {"shift_extra_allowed", shift, none, true, false},
    {"alt_extra_allowed", alt, none, true, false},
    {"ctrl_extra_refused", ctrl, none, false, false},
    {"ctrl_matches_ctrl", ctrl, ctrl, true, true},
    {"ctrl_shift_matches_ctrl_logically", ctrl_shift, ctrl, true, false},
    {"ctrl_does_not_match_ctrl_shift", ctrl, ctrl_shift, false, false},
    {"ctrl_alt_matches_ctrl_logically", ctrl_alt, ctrl, true, false},
    {"shift_needed", none, shift, false, false},
    {"alt_needed", shift, alt, false, false},
    {"alt_shift_matches_alt", alt_shift, alt, true, false},
    {"command_flag_needed", ctrl_only, ctrl, false, false},
    {"ctrl_chord_without_command_flag", ctrl, ctrl_only, true, true},
    {"mac_cmd_needs_mac_cmd", ctrl, mac_cmd, false, false},
    {"mac_cmd_same_ctrl", mac_cmd, mac_cmd, true, true},
    {"mac_cmd_ctrl_differs", Modifiers{.ctrl = true, .mac_cmd = true}, mac_cmd, false, false},
};

class ChordMatching : public ::testing::TestWithParam<MatchCase> {};

TEST_P(ChordMatching, FollowsTheChordRule) {
    const MatchCase& c = GetParam();
    EXPECT_EQ(c.event.matches_logically(c.pattern), c.logical);
    EXPECT_EQ(c.event.matches_exact(c.pattern), c.exact);
}

INSTANTIATE_TEST_SUITE_P(Keys, ChordMatching, ::testing::ValuesIn(match_cases), [](const auto& p) {
    return std::string(p.param.name);
});

InputState with_events(std::vector<Event> events) {
    InputState in;
    in.events = std::move(events);
    return in;
}

TEST(ConsumeKey, RemovesMatchingPressesAndRepeatsOnly) {
    InputState in = with_events({
        Event::key_event(Key::Z, true, ctrl),
        Event::text_event("x"),
        Event::key_event(Key::Z, true, ctrl, true), // auto-repeat
        Event::key_event(Key::Z, false, ctrl),      // release stays
        Event::key_event(Key::Y, true, ctrl),
        Event::key_event(Key::Z, true, none), // no Ctrl: stays
    });
    EXPECT_EQ(in.consume_key(ctrl, Key::Z), 2u);
    ASSERT_EQ(in.events.size(), 4u);
    EXPECT_EQ(in.events[0].kind, Event::Kind::Text);
    EXPECT_FALSE(in.events[1].pressed);
    EXPECT_EQ(in.events[2].key, Key::Y);
    EXPECT_EQ(in.events[3].key, Key::Z);
    EXPECT_EQ(in.consume_key(ctrl, Key::Z), 0u);
}

TEST(ConsumeKey, LongerChordFirstKeepsTheShorterOneFromActing) {
    // Ctrl+Shift+Z must redo once, not also undo: the handler tries the
    // longer chord first, since Ctrl+Z matches it logically.
    InputState in = with_events({Event::key_event(Key::Z, true, ctrl_shift)});
    const bool redo = in.consume_shortcut({ctrl_shift, Key::Z});
    const bool undo = in.consume_shortcut({ctrl, Key::Z});
    EXPECT_TRUE(redo);
    EXPECT_FALSE(undo);

    InputState reversed = with_events({Event::key_event(Key::Z, true, ctrl_shift)});
    EXPECT_TRUE(reversed.consume_shortcut({ctrl, Key::Z})); // why the order matters
}

TEST(ConsumeKey, RemoveEventsKeepsTheOrderOfTheRest) {
    InputState in = with_events({
        Event::text_event("a"),
        Event::key_event(Key::A, true),
        Event::text_event("b"),
        Event::key_event(Key::B, true),
        Event::text_event("c"),
    });
    EXPECT_EQ(in.remove_events([](const Event& e) { return e.kind == Event::Kind::Key; }), 2u);
    ASSERT_EQ(in.events.size(), 3u);
    EXPECT_EQ(in.events[0].text, "a");
    EXPECT_EQ(in.events[1].text, "b");
    EXPECT_EQ(in.events[2].text, "c");
}

TEST(UsedPresses, AHandlerThatTakesEnterHidesItFromTheFocusedButton) {
    for (const bool handler_takes_enter : {false, true}) {
        SCOPED_TRACE(handler_takes_enter ? "handler takes Enter" : "handler leaves Enter");
        ui::testing::Harness h;
        ui::Id button;
        bool clicked = false;
        bool seen_after = false;
        const auto frame = [&](ui::Ui& ui) {
            if (handler_takes_enter) {
                ui.ctx().input_mut().consume_key({}, Key::Enter);
            }
            const ui::Response r = ui.button("OK");
            button = r.id;
            clicked = clicked || r.clicked();
            // The button used the press up: a later handler does not see it.
            seen_after = seen_after || ui.ctx().input().key_pressed(Key::Enter);
        };
        h.run_ui_until_settled(frame);
        h.ctx().focus().request(button);
        h.key_press(Key::Enter);
        h.run_ui(frame);
        EXPECT_EQ(clicked, !handler_takes_enter);
        EXPECT_FALSE(seen_after);
    }
}

TEST(UsedPresses, ATextFieldTakesTheTextItTyped) {
    ui::testing::Harness h;
    std::string text;
    ui::Id field = ui::Id::of("field");
    std::size_t text_events_after = 99;
    const auto frame = [&](ui::Ui& ui) {
        ui.text_edit(text, {.id = field});
        text_events_after = static_cast<std::size_t>(std::count_if(
            ui.ctx().input().events.begin(), ui.ctx().input().events.end(), [](const Event& e) {
                return e.kind == Event::Kind::Text;
            }));
    };
    h.run_ui(frame);
    h.ctx().focus().request(field);
    h.type_text("Bonjour");
    h.run_ui(frame);
    EXPECT_EQ(text, "Bonjour");
    EXPECT_EQ(text_events_after, 0u);
}

TEST(Pointer, ClickCountsWithinTheDoubleClickDelay) {
    struct Case {
        std::string_view name;
        double gap; // seconds between presses
        float distance;
        std::vector<std::uint16_t> counts;
    };
    const Case cases[] = {
        {"triple_quick", 0.1, 0.0f, {1, 2, 3}},
        {"fourth_stays_three", 0.1, 0.0f, {1, 2, 3, 3}},
        {"too_slow", 0.6, 0.0f, {1, 1, 1}},
        {"too_far", 0.1, 20.0f, {1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name));
        ui::testing::Harness h;
        h.ctx().set_double_click_delay(0.5f);
        h.set_frame_time(0.0);
        std::vector<std::uint16_t> counts;
        for (std::size_t i = 0; i < c.counts.size(); ++i) {
            h.click({100.0f + c.distance * static_cast<float>(i), 100.0f});
            h.run([&](ui::Context& ctx) { counts.push_back(ctx.input().pointer.click_count); });
            h.advance_time(c.gap);
        }
        EXPECT_EQ(counts, c.counts);
    }
}

TEST(Pointer, PressAndReleaseAreSeenUntilUsedAndButtonsStayDown) {
    ui::testing::Harness h;
    h.pointer_press({10, 10});
    bool pressed = false;
    bool down = false;
    h.run([&](ui::Context& ctx) {
        pressed = ctx.input().primary_pressed();
        down = ctx.input().pointer.button_down(ui::PointerButton::Primary);
        ctx.input_mut().remove_events(
            [](const Event& e) { return e.kind == Event::Kind::PointerButton; });
        pressed = pressed && !ctx.input().primary_pressed();
    });
    EXPECT_TRUE(pressed);
    EXPECT_TRUE(down);
    h.run([&](ui::Context& ctx) {
        down = ctx.input().pointer.button_down(ui::PointerButton::Primary);
    });
    EXPECT_TRUE(down); // held across frames until released
    h.pointer_release({10, 10});
    h.run([&](ui::Context& ctx) {
        down = ctx.input().pointer.button_down(ui::PointerButton::Primary);
    });
    EXPECT_FALSE(down);
}

TEST(Wheel, LinesBecomePointsAndCtrlWheelZooms) {
    ui::testing::Harness h;
    h.push_event(Event::mouse_wheel({0.0f, 2.0f}, ui::WheelUnit::Line));
    ui::Vec2 scroll;
    float zoom = 0.0f;
    h.run([&](ui::Context& ctx) {
        scroll = ctx.input().raw_scroll_delta;
        zoom = ctx.input().zoom_delta;
    });
    EXPECT_EQ(scroll, (ui::Vec2{0.0f, 100.0f}));
    EXPECT_EQ(zoom, 1.0f);

    h.push_event(Event::mouse_wheel({0.0f, 10.0f}, ui::WheelUnit::Point, ctrl));
    h.run([&](ui::Context& ctx) {
        scroll = ctx.input().raw_scroll_delta;
        zoom = ctx.input().zoom_delta;
    });
    EXPECT_EQ(scroll, (ui::Vec2{}));
    EXPECT_GT(zoom, 1.0f);
}

TEST(Files, DroppedAndHoveredFilesBelongToTheirFrame) {
    ui::testing::Harness h;
    h.drop_files({"/tmp/a.pdf", "/tmp/b.pdf"});
    h.hover_files({"/tmp/c.pdf"});
    std::size_t dropped = 0;
    std::size_t hovered = 0;
    const auto frame = [&](ui::Context& ctx) {
        dropped = ctx.input().dropped_files.size();
        hovered = ctx.input().hovered_files.size();
    };
    h.run(frame);
    EXPECT_EQ(dropped, 2u);
    EXPECT_EQ(hovered, 1u);
    h.run(frame);
    EXPECT_EQ(dropped, 0u);
    EXPECT_EQ(hovered, 0u);
}

TEST(Keys, HeldKeysFollowPressesAndReleases) {
    ui::testing::Harness h;
    h.key_down(Key::ShiftLeft);
    bool held = false;
    h.run([&](ui::Context& ctx) { held = ctx.input().key_down(Key::ShiftLeft); });
    EXPECT_TRUE(held);
    h.key_up(Key::ShiftLeft);
    h.run([&](ui::Context& ctx) { held = ctx.input().key_down(Key::ShiftLeft); });
    EXPECT_FALSE(held);
}

TEST(Keys, NumberingAndNamesAreFixed) {
    struct Case {
        Key key;
        unsigned number;
        std::string_view name;
    };
    const Case cases[] = {
        {Key::ArrowDown, 0, "Down"},
        {Key::Escape, 4, "Escape"},
        {Key::Enter, 7, "Enter"},
        {Key::PageDown, 14, "PageDown"},
        {Key::Quote, 35, "Quote"},
        {Key::Num0, 36, "0"},
        {Key::Num9, 45, "9"},
        {Key::A, 46, "A"},
        {Key::Z, 71, "Z"},
        {Key::F1, 72, "F1"},
        {Key::F3, 74, "F3"},
        {Key::F10, 81, "F10"},
        {Key::F11, 82, "F11"},
        {Key::ShiftLeft, 108, "ShiftLeft"},
        {Key::SuperRight, 115, "SuperRight"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name));
        EXPECT_EQ(static_cast<unsigned>(c.key), c.number);
        EXPECT_EQ(ui::key_name(c.key), c.name);
        EXPECT_EQ(ui::key_from_name(c.name), c.key);
        EXPECT_EQ(ui::key_from_number(c.number), c.key);
    }
    EXPECT_FALSE(ui::key_from_number(116).has_value());
    EXPECT_EQ(ui::format_shortcut({ctrl_shift, Key::S}), "Ctrl+Shift+S");
    EXPECT_EQ(
        ui::format_shortcut(
            {Modifiers{.alt = true, .ctrl = true, .shift = true, .command = true}, Key::F10}),
        "Ctrl+Alt+Shift+F10");
}

} // namespace
