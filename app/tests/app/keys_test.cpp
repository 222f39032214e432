// Which key presses a window handler takes: the chord rules, the digit keys
// by their place on the keyboard, chords left to the menus and to popups,
// the order of the page keys, and which group of keys a pass runs.
#include "app/src/app/commands.hpp"
#include "app/src/app/keys.hpp"
#include "app/src/app/page_keys.hpp"
#include "app/src/ui/input.hpp"

#include <gtest/gtest.h>

#include <algorithm>

namespace quorvane::app::app {
namespace key_chord_tests {

using ui::Key;
using ui::Modifiers;

constexpr Modifiers none{};
constexpr Modifiers ctrl = Modifiers::with_ctrl();
constexpr Modifiers shift = Modifiers::with_shift();
constexpr Modifiers alt = Modifiers::with_alt();
constexpr Modifiers ctrl_shift{.ctrl = true, .shift = true, .command = true};
constexpr Modifiers ctrl_alt{.alt = true, .ctrl = true, .command = true};
constexpr Modifiers alt_shift{.alt = true, .shift = true};
constexpr Modifiers ctrl_flag_only{.ctrl = true};
constexpr Modifiers ctrl_mac{.ctrl = true, .mac_cmd = true};

ui::InputState input_with(std::vector<ui::Event> events) {
    ui::InputState input;
    input.events = std::move(events);
    return input;
}

struct ChordCase {
    const char* name;
    KeyChord chord;
    ui::Event event;
    std::size_t taken;
};

TEST(KeyChords, ConsumeChordFollowsTheLogicalRule) {
    const ChordCase cases[] = {
        {"exact Ctrl+Z", ctrl_chord(Key::Z), ui::Event::key_event(Key::Z, true, ctrl), 1},
        {"extra Shift is allowed", ctrl_chord(Key::Z), ui::Event::key_event(Key::Z, true, ctrl_shift), 1},
        {"extra Alt is allowed", ctrl_chord(Key::Z), ui::Event::key_event(Key::Z, true, ctrl_alt), 1},
        {"Shift asked but not held", ctrl_shift_chord(Key::Z), ui::Event::key_event(Key::Z, true, ctrl), 0},
        {"Ctrl held, chord without it", chord(Key::Escape), ui::Event::key_event(Key::Escape, true, ctrl), 0},
        {"plain F3 takes Shift+F3", chord(Key::F3), ui::Event::key_event(Key::F3, true, shift), 1},
        {"Alt asked but not held", {alt, Key::Num1}, ui::Event::key_event(Key::Num1, true, none), 0},
        {"another key", ctrl_chord(Key::Z), ui::Event::key_event(Key::Y, true, ctrl), 0},
        {"a release is no press", ctrl_chord(Key::Z), ui::Event::key_event(Key::Z, false, ctrl), 0},
        {"an auto-repeat is a press", chord(Key::PageDown), ui::Event::key_event(Key::PageDown, true, none, true), 1},
        {"ctrl flag alone matches Ctrl", {ctrl_flag_only, Key::Tab}, ui::Event::key_event(Key::Tab, true, ctrl), 1},
        {"ctrl flag alone, no Ctrl held", {ctrl_flag_only, Key::Tab}, ui::Event::key_event(Key::Tab, true, none), 0},
        {"Mac command never held on Linux", {ctrl_mac, Key::F}, ui::Event::key_event(Key::F, true, ctrl), 0},
        {"text is no key", chord(Key::T), ui::Event::text_event("t"), 0},
    };
    for (const ChordCase& c : cases) {
        ui::InputState input = input_with({c.event});
        EXPECT_EQ(consume_chord(input, c.chord), c.taken) << c.name;
        EXPECT_EQ(input.events.size(), 1 - c.taken) << c.name;
    }
}

TEST(KeyChords, EveryMatchingPressIsTakenAndTheOthersKeepTheirOrder) {
    ui::InputState input = input_with({
        ui::Event::key_event(Key::PageDown, true),
        ui::Event::text_event("x"),
        ui::Event::key_event(Key::PageDown, true, none, true),
        ui::Event::key_event(Key::PageDown, false),
        ui::Event::key_event(Key::PageUp, true),
    });
    EXPECT_EQ(peek_presses(input, Key::PageDown), 2u);
    EXPECT_EQ(input.events.size(), 5u) << "peeking takes nothing";
    EXPECT_EQ(consume_chord(input, chord(Key::PageDown)), 2u);
    ASSERT_EQ(input.events.size(), 3u);
    EXPECT_EQ(input.events[0].kind, ui::Event::Kind::Text);
    EXPECT_FALSE(input.events[1].pressed);
    EXPECT_TRUE(input.events[2].is_key_press(Key::PageUp));
}

struct DigitCase {
    const char* name;
    ui::Event event;
    Modifiers modifiers;
    unsigned digit;
    bool taken;
};

TEST(KeyChords, DigitChordsMatchTheKeyOrItsPlaceAndExactAltAndShift) {
    // On a French keyboard the digit row types "&é\"'(-è_çà" without Shift:
    // the key of "'" sits where 4 is.
    const ui::Event french_four = ui::Event::key_event(Key::Quote, true, alt, false, Key::Num4);
    const DigitCase cases[] = {
        {"Alt+1", ui::Event::key_event(Key::Num1, true, alt, false, Key::Num1), alt, 1, true},
        {"by the place of the key", french_four, alt, 4, true},
        {"another digit", french_four, alt, 3, false},
        {"Shift is not allowed extra", ui::Event::key_event(Key::Num1, true, alt_shift, false, Key::Num1), alt, 1, false},
        {"Alt must be held", ui::Event::key_event(Key::Num1, true, none, false, Key::Num1), alt, 1, false},
        {"Ctrl+Shift+2 for a mode", ui::Event::key_event(Key::Num2, true, ctrl_shift), ctrl_shift, 2, true},
        {"Ctrl+Shift without Shift", ui::Event::key_event(Key::Num2, true, ctrl), ctrl_shift, 2, false},
        {"a digit above 8 counts as 9", ui::Event::key_event(Key::Num9, true, alt), alt, 12, true},
        {"a release", ui::Event::key_event(Key::Num1, false, alt), alt, 1, false},
    };
    for (const DigitCase& c : cases) {
        ui::InputState input = input_with({c.event});
        EXPECT_EQ(consume_digit_chord(input, c.modifiers, c.digit), c.taken) << c.name;
        EXPECT_EQ(input.events.empty(), c.taken) << c.name;
    }
}

TEST(KeyChords, MenuChordsAndEscapeUnderAPopupAreLeftInPlace) {
    struct Case {
        const char* name;
        bool hide_menu_bar;
        bool popup_open;
        KeyChord chord;
        bool taken;
    };
    const Case cases[] = {
        {"menu chord, menu bar shown", false, false, ctrl_chord(Key::C), true},
        {"menu chord, menu bar hidden", true, false, ctrl_chord(Key::C), false},
        {"Ctrl+Y is the menus' too", true, false, ctrl_chord(Key::Y), false},
        {"not a menu chord, menu bar hidden", true, false, ctrl_chord(Key::J), true},
        {"Escape under a popup", false, true, chord(Key::Escape), false},
        {"Escape without a popup", false, false, chord(Key::Escape), true},
        {"F3 under a popup", false, true, chord(Key::F3), true},
    };
    for (const Case& c : cases) {
        ui::InputState input = input_with({ui::Event::key_event(c.chord.key, true, c.chord.modifiers)});
        EXPECT_EQ(consume_chord_unless_menu(c.hide_menu_bar, c.popup_open, input, c.chord), c.taken) << c.name;
        EXPECT_EQ(input.events.empty(), c.taken) << c.name;
    }
}

// A press meant for a later row of the page keys is never taken by an
// earlier row of another command (Ctrl+Shift+Z is not also Ctrl+Z).
TEST(PageKeys, NoRowTakesThePressOfALaterRow) {
    const auto table = page_key_table();
    for (std::size_t later = 0; later < table.size(); ++later) {
        const ui::Event press = ui::Event::key_event(table[later].chord.key, true, table[later].chord.modifiers);
        for (std::size_t earlier = 0; earlier < later; ++earlier) {
            if (table[earlier].command == table[later].command) {
                continue;
            }
            ui::InputState input = input_with({press});
            EXPECT_EQ(consume_chord(input, table[earlier].chord), 0u)
                << "row " << earlier << " takes the press of row " << later << " ("
                << ui::format_shortcut(table[later].chord) << ")";
        }
    }
}

TEST(PageKeys, ZoomKeysStepByAQuarterAndItsInverse) {
    EXPECT_FLOAT_EQ(stepped_zoom(1.0f, true), 1.25f);
    EXPECT_FLOAT_EQ(stepped_zoom(1.0f, false), 0.8f);
    EXPECT_FLOAT_EQ(stepped_zoom(stepped_zoom(2.0f, true), false), 2.0f);
}

TEST(KeyRouting, OneGroupOfMainKeysRunsPerPass) {
    struct Case {
        const char* name;
        KeyGates gates;
        MainKeyGroup group;
    };
    const Case cases[] = {
        {"nothing holds the keyboard", {}, MainKeyGroup::Page},
        {"a dialog", {.dialog_open = true}, MainKeyGroup::None},
        {"a blocked window", {.window_blocked = true}, MainKeyGroup::None},
        {"menu navigation", {.menu_navigation = true}, MainKeyGroup::None},
        {"a text block", {.text_block_open = true}, MainKeyGroup::TextBlock},
        {"a text block with a field focused", {.text_field_focused = true, .text_block_open = true},
         MainKeyGroup::TextBlock},
        {"a text field", {.text_field_focused = true}, MainKeyGroup::TextField},
        {"a placement", {.placement = true}, MainKeyGroup::TextField},
        {"a dialog over a text field", {.dialog_open = true, .text_field_focused = true}, MainKeyGroup::None},
        {"a popup leaves the page keys", {.popup_open = true}, MainKeyGroup::Page},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(main_key_group(c.gates), c.group) << c.name;
    }
}

} // namespace key_chord_tests
} // namespace quorvane::app::app
