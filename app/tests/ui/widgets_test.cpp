// Stock widgets: the text field's Enter rules and editing, toggles, slider,
// drag value with its own formatter and parser, combo box, buttons.
#include "app/src/ui/stock/button.hpp"
#include "app/src/ui/stock/combo.hpp"
#include "app/src/ui/stock/drag_value.hpp"
#include "app/src/ui/stock/label.hpp"
#include "app/src/ui/stock/misc.hpp"
#include "app/src/ui/stock/slider.hpp"
#include "app/src/ui/stock/text_edit.hpp"
#include "app/src/ui/stock/toggles.hpp"
#include "app/src/ui/testing/harness.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

namespace ui = quorvane::app::ui;
namespace stock = quorvane::app::ui::stock;
using ui::Id;
using ui::Key;
using ui::Modifiers;

constexpr Modifiers with_shift{.shift = true};
constexpr Modifiers with_ctrl{.ctrl = true, .command = true};

struct Field {
    std::string text;
    bool multiline = false;
    stock::TextEditOutput out{};
    bool enter_seen_after = false;
    const Id id = Id::of("field");

    void draw(ui::Ui& ui) {
        out = stock::text_edit(ui, text, {.id = id, .multiline = multiline});
        enter_seen_after = ui.ctx().input().key_pressed(Key::Enter);
    }
};

TEST(TextField, EnterRules) {
    struct Case {
        std::string_view name;
        bool multiline;
        Modifiers modifiers;
        std::string text_after;
        bool keeps_focus;
        bool enter_left_in_input;
        bool submitted;
    };
    const Case cases[] = {
        // Single line: Enter ends editing; the press is used up.
        {"single_enter", false, {}, "ab", false, false, true},
        {"single_shift_enter", false, with_shift, "ab", false, false, true},
        {"single_ctrl_enter_passes", false, with_ctrl, "ab", true, true, false},
        // Multi line: Shift+Enter breaks the line; plain Enter is the caller's.
        {"multi_shift_enter_breaks", true, with_shift, "ab\n", true, false, false},
        {"multi_enter_passes_through", true, {}, "ab", true, true, false},
        {"multi_ctrl_enter_passes_through", true, with_ctrl, "ab", true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name));
        ui::testing::Harness h;
        Field f;
        f.multiline = c.multiline;
        const auto frame = [&](ui::Ui& ui) { f.draw(ui); };
        h.run_ui_until_settled(frame);
        h.ctx().focus().request(f.id);
        h.type_text("ab");
        h.run_ui(frame);
        h.key_press(Key::Enter, c.modifiers);
        h.run_ui(frame);
        EXPECT_EQ(f.text, c.text_after);
        EXPECT_EQ(h.ctx().focus().has(f.id), c.keeps_focus);
        EXPECT_EQ(f.enter_seen_after, c.enter_left_in_input);
        EXPECT_EQ(f.out.submitted, c.submitted);
    }
}

TEST(TextField, Editing) {
    struct Step {
        std::vector<ui::Event> events;
    };
    struct Case {
        std::string_view name;
        std::string start;
        std::vector<std::vector<ui::Event>> frames;
        std::string expected;
        std::string clipboard;
    };
    const auto key = [](Key k, Modifiers m = {}) { return ui::Event::key_event(k, true, m); };
    const auto text = [](std::string t) { return ui::Event::text_event(std::move(t)); };
    const Case cases[] = {
        {"typing_appends", "", {{text("Été "), text("2024")}}, "Été 2024", ""},
        {"backspace", "abc", {{key(Key::End), key(Key::Backspace)}}, "ab", ""},
        {"ctrl_backspace_word",
         "deux mots",
         {{key(Key::End), key(Key::Backspace, with_ctrl)}},
         "deux ",
         ""},
        {"delete_at_start", "abc", {{key(Key::Home), key(Key::Delete)}}, "bc", ""},
        {"select_all_replace", "ancien", {{key(Key::A, with_ctrl), text("neuf")}}, "neuf", ""},
        {"shift_arrows_select",
         "abcd",
         {{key(Key::End), key(Key::ArrowLeft, with_shift), key(Key::ArrowLeft, with_shift), text("X")}},
         "abX",
         ""},
        {"copy_selection",
         "bonjour",
         {{key(Key::A, with_ctrl), ui::Event::copy()}},
         "bonjour",
         "bonjour"},
        {"cut_selection",
         "bonjour",
         {{key(Key::End), key(Key::ArrowLeft, with_shift), ui::Event::cut()}},
         "bonjou",
         "r"},
        {"paste_in_single_line_flattens_breaks", "", {{ui::Event::paste("a\nb")}}, "a b", ""},
        {"undo_typing", "x", {{key(Key::End), text("yz")}, {key(Key::Z, with_ctrl)}}, "x", ""},
        {"redo_after_undo",
         "x",
         {{key(Key::End), text("yz")}, {key(Key::Z, with_ctrl)}, {key(Key::Y, with_ctrl)}},
         "xyz",
         ""},
        {"control_characters_dropped", "", {{text("a\tb\x01")}}, "a b", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name));
        ui::testing::Harness h;
        Field f;
        f.text = c.start;
        const auto frame = [&](ui::Ui& ui) { f.draw(ui); };
        h.run_ui_until_settled(frame);
        h.ctx().focus().request(f.id);
        for (const auto& events : c.frames) {
            for (const ui::Event& e : events) {
                h.push_event(e);
            }
            h.run_ui(frame);
            h.advance_time(2.0); // separate undo groups
        }
        EXPECT_EQ(f.text, c.expected);
        EXPECT_EQ(h.clipboard(), c.clipboard);
    }
}

TEST(TextField, CharacterLimitAndPasswordMasking) {
    ui::testing::Harness h;
    std::string secret;
    stock::TextEditOutput out;
    const Id id = Id::of("password");
    const auto frame = [&](ui::Ui& ui) {
        out = stock::text_edit(ui, secret, {.id = id, .password = true, .char_limit = 4});
    };
    h.ctx().set_accessibility_active(true);
    h.run_ui_until_settled(frame);
    h.ctx().focus().request(id);
    h.type_text("sésame");
    h.push_event(ui::Event::key_event(Key::A, true, with_ctrl));
    h.push_event(ui::Event::copy());
    h.run_ui(frame);
    EXPECT_EQ(secret, "sésa"); // four characters, not bytes
    EXPECT_EQ(out.galley->job.text, "••••");
    EXPECT_EQ(h.clipboard(), ""); // a password is never copied
    const ui::A11yNode* node = h.accessibility_tree()->find(id);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->role, ui::Role::PasswordInput);
    EXPECT_TRUE(node->value.empty());
}

TEST(TextField, ClickPlacesTheCursorAndDoubleClickSelectsAWord) {
    ui::testing::Harness h;
    h.set_frame_time(0.0);
    Field f;
    f.text = "deux mots";
    const auto frame = [&](ui::Ui& ui) { f.draw(ui); };
    h.run_ui_until_settled(frame);
    const ui::Vec2 end_of_text =
        f.out.text_rect.min + ui::Vec2{f.out.galley->size().x - 1.0f, 5.0f};
    h.click(end_of_text);
    h.run_ui(frame);
    EXPECT_TRUE(h.ctx().focus().has(f.id));
    EXPECT_EQ(f.out.cursor, stock::CursorRange::one(9));
    h.click(f.out.text_rect.min + ui::Vec2{2.0f, 5.0f});
    h.run_ui(frame);
    h.click(f.out.text_rect.min + ui::Vec2{2.0f, 5.0f});
    h.run_ui(frame);
    EXPECT_EQ(f.out.cursor.min(), 0u);
    EXPECT_EQ(f.out.cursor.max(), 4u); // "deux"
}

TEST(Toggles, CheckboxAndRadio) {
    ui::testing::Harness h;
    bool checked = false;
    int choice = 0;
    ui::Response box;
    ui::Response second;
    bool changed = false;
    const auto frame = [&](ui::Ui& ui) {
        box = stock::checkbox(ui, checked, "Recto verso");
        changed = box.changed();
        stock::radio_value(ui, choice, 0, "Portrait");
        second = stock::radio_value(ui, choice, 1, "Paysage");
    };
    h.run_ui_until_settled(frame);
    h.click(box.rect.center());
    h.run_ui(frame);
    EXPECT_TRUE(checked);
    EXPECT_TRUE(changed);
    h.click(second.rect.center());
    h.run_ui(frame);
    EXPECT_EQ(choice, 1);
    // Keyboard: Space on the focused check box toggles it back.
    h.ctx().focus().request(box.id);
    h.key_press(Key::Space);
    h.run_ui(frame);
    EXPECT_FALSE(checked);
}

TEST(Slider, PointerAndKeysMoveTheValueWithinItsRange) {
    ui::testing::Harness h;
    int value = 5;
    ui::Response r;
    const auto frame = [&](ui::Ui& ui) {
        r = stock::slider(ui, value, 0, 10, {.width = 110.0f, .show_value = false});
    };
    h.run_ui_until_settled(frame);
    h.click({r.rect.max.x - 1.0f, r.rect.center().y});
    h.run_ui(frame);
    EXPECT_EQ(value, 10);
    h.click({r.rect.min.x + 1.0f, r.rect.center().y});
    h.run_ui(frame);
    EXPECT_EQ(value, 0);
    h.ctx().focus().request(r.id);
    h.key_press(Key::ArrowRight);
    h.key_press(Key::ArrowRight);
    h.run_ui(frame);
    EXPECT_EQ(value, 2);
    h.key_press(Key::End);
    h.key_press(Key::ArrowRight); // past the end stays at the end
    h.run_ui(frame);
    EXPECT_EQ(value, 10);
}

TEST(DragValue, DecimalCommaFormatterAndParser) {
    ui::testing::Harness h;
    double value = 12.5;
    ui::Response r;
    const stock::DragValueOptions options{
        .speed = 0.5,
        .range = std::pair{0.0, 100.0},
        .suffix = " mm",
        .formatter =
            [](double v) {
                std::string s = fmt::format("{:.1f}", v);
                std::replace(s.begin(), s.end(), '.', ',');
                return s;
            },
        .parser = [](std::string_view t) -> std::optional<double> {
            std::string s(t);
            std::replace(s.begin(), s.end(), ',', '.');
            try {
                std::size_t used = 0;
                const double v = std::stod(s, &used);
                return used == s.size() ? std::optional<double>(v) : std::nullopt;
            } catch (...) {
                return std::nullopt;
            }
        },
        .id = Id::of("margin"),
    };
    const auto frame = [&](ui::Ui& ui) { r = stock::drag_value(ui, value, options); };
    h.ctx().set_accessibility_active(true);
    h.run_ui_until_settled(frame);
    EXPECT_EQ(h.accessibility_tree()->find(Id::of("margin"))->value, "12,5 mm");

    // Dragging 10 points right adds 5.
    const ui::Vec2 p = r.rect.center();
    h.pointer_move(p);
    h.pointer_press(p);
    h.run_ui(frame);
    h.pointer_move(p + ui::Vec2{10.0f, 0.0f});
    h.run_ui(frame);
    h.pointer_release(p + ui::Vec2{10.0f, 0.0f});
    h.run_ui(frame);
    EXPECT_DOUBLE_EQ(value, 17.5);

    // A click turns it into a field; typed text goes through the parser.
    h.click(r.rect.center());
    h.run_ui_until_settled(frame);
    h.push_event(ui::Event::key_event(Key::A, true, with_ctrl));
    h.type_text("3,25 mm");
    h.key_press(Key::Enter);
    h.run_ui(frame);
    h.run_ui(frame);
    EXPECT_DOUBLE_EQ(value, 3.25);

    // Unreadable text keeps the value; Escape keeps it too.
    h.click(r.rect.center());
    h.run_ui_until_settled(frame);
    h.push_event(ui::Event::key_event(Key::A, true, with_ctrl));
    h.type_text("trois");
    h.key_press(Key::Enter);
    h.run_ui(frame);
    EXPECT_DOUBLE_EQ(value, 3.25);
}

TEST(DragValue, DefaultTextAndReading) {
    EXPECT_EQ(stock::default_number_text(1.5, 0, 3), "1.5");
    EXPECT_EQ(stock::default_number_text(2.0, 0, 3), "2");
    EXPECT_EQ(stock::default_number_text(2.0, 2, 3), "2.00");
    EXPECT_EQ(stock::default_number_text(0.12345, 0, 3), "0.123");
    EXPECT_EQ(stock::default_number_text(-0.0001, 0, 2), "0");
    EXPECT_EQ(stock::default_number_parse(" 4,5 "), 4.5);
    EXPECT_EQ(stock::default_number_parse("+7"), 7.0);
    EXPECT_EQ(stock::default_number_parse("7 kg"), std::nullopt);
    EXPECT_EQ(stock::default_number_parse(""), std::nullopt);
    EXPECT_EQ(stock::default_number_parse("nan"), std::nullopt);
}

TEST(Combo, OpensItsListAndAPickClosesIt) {
    ui::testing::Harness h;
    int chosen = 0;
    ui::Response combo;
    std::vector<ui::Response> rows;
    const std::vector<std::string> names = {"A4", "A5", "Lettre"};
    const auto frame = [&](ui::Ui& ui) {
        rows.clear();
        combo = stock::combo(
            ui, Id::of("format"), names[static_cast<std::size_t>(chosen)], [&](ui::Ui& list) {
                for (std::size_t i = 0; i < names.size(); ++i) {
                    const ui::Response r =
                        stock::selectable(list, static_cast<int>(i) == chosen, names[i]);
                    if (r.clicked()) {
                        chosen = static_cast<int>(i);
                    }
                    rows.push_back(r);
                }
            });
    };
    h.run_ui_until_settled(frame);
    EXPECT_TRUE(rows.empty());
    h.click(combo.rect.center());
    h.run_ui_until_settled(frame);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_GE(rows[0].rect.min.y, combo.rect.max.y);
    h.click(rows[2].rect.center());
    h.run_ui(frame);
    EXPECT_EQ(chosen, 2);
    EXPECT_FALSE(h.ctx().memory().is_popup_open(stock::combo_popup_id(Id::of("format"))));
}

TEST(Buttons, SizeFollowsTextPaddingAndTheMinimumHeight) {
    ui::testing::Harness h;
    ui::Response plain;
    ui::Response sized;
    const auto frame = [&](ui::Ui& ui) {
        ui.style_mut().spacing.button_padding = {12.0f, 5.0f};
        ui.style_mut().spacing.interact_size = {40.0f, 28.0f};
        plain = ui.button("OK");
        sized = ui.button("Annuler", {.min_size = ui::Vec2{88.0f, 28.0f}});
    };
    h.run_ui_until_settled(frame);
    const float text_width =
        h.ctx().layout_no_wrap("OK", h.ctx().style().text_styles.button, {})->size().x;
    EXPECT_FLOAT_EQ(plain.rect.width(), text_width + 24.0f);
    EXPECT_FLOAT_EQ(plain.rect.height(), 28.0f);
    EXPECT_GE(sized.rect.width(), 88.0f);
}

TEST(Misc, ProgressBarSeparatorImageAndColourButton) {
    ui::testing::Harness h;
    h.ctx().set_accessibility_active(true);
    ui::Response bar;
    ui::Response image;
    ui::Response color;
    const auto frame = [&](ui::Ui& ui) {
        bar = stock::progress_bar(ui, 1.7f, {.width = 200.0f, .show_percentage = true});
        stock::separator(ui);
        image = stock::image(ui, ui::TextureId{7}, {64.0f, 32.0f});
        color = stock::color_button(ui, ui::Color32::premultiplied(8, 15, 33, 41), {24.0f, 24.0f});
    };
    h.run_ui_until_settled(frame);
    EXPECT_FLOAT_EQ(bar.rect.width(), 200.0f);
    const ui::A11yNode* node = h.accessibility_tree()->find(bar.id);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->value, "100 %"); // clamped
    EXPECT_EQ(image.rect.size(), (ui::Vec2{64.0f, 32.0f}));
    EXPECT_EQ(h.accessibility_tree()->find(color.id)->role, ui::Role::ColorWell);
    EXPECT_GT(h.output().draw.vertex_count, 0u);
}

} // namespace

namespace {

TEST(TextField, StateVanishesWhenTheFieldIsNoLongerShown) {
    ui::testing::Harness h;
    Field f;
    f.text = "abcdef";
    bool show = true;
    const auto frame = [&](ui::Ui& ui) {
        if (show) {
            f.draw(ui);
        }
    };
    h.run_ui_until_settled(frame);
    h.ctx().focus().request(f.id);
    h.key_press(Key::End);
    h.run_ui(frame);
    EXPECT_EQ(f.out.cursor, stock::CursorRange::one(6));
    // Hidden for one pass: kept.
    show = false;
    h.run_ui(frame);
    show = true;
    h.run_ui(frame);
    EXPECT_EQ(f.out.cursor, stock::CursorRange::one(6));
    // Hidden for longer: gone, and the field starts afresh.
    show = false;
    h.run_ui(frame);
    h.run_ui(frame);
    h.run_ui(frame);
    EXPECT_FALSE(stock::load_text_edit_state(h.ctx(), f.id).has_value());
    show = true;
    h.run_ui(frame);
    EXPECT_EQ(f.out.cursor, stock::CursorRange::one(0));
}

} // namespace
