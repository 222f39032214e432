#include "app/src/widgets/text_field.hpp"

#include "app/src/edit/focus_ring.hpp"
#include "app/src/i18n/translate.hpp"
#include "app/src/ui/testing/harness.hpp"
#include "app/src/widgets/icon_button.hpp"

#include <gtest/gtest.h>

#include <string>

namespace quorvane::app::widgets {
namespace {

TEST(TextFieldMargins, FollowTheHeightAndTheIcon) {
    struct Case {
        std::string_view name;
        float height;
        bool icon;
        std::int8_t left;
        std::int8_t vertical;
    };
    const Case cases[] = {
        {"usual_28", 28.0f, false, 8, 6},
        {"height_20", 20.0f, false, 8, 2},
        {"height_16_keeps_one", 16.0f, false, 8, 1},
        {"with_icon", 28.0f, true, 30, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string text;
        TextFieldParams params{.text = &text, .height = c.height};
        if (c.icon) {
            params.icon = "\uE30C";
        }
        const TextFieldMargins m = text_field_margins(params);
        EXPECT_EQ(m.left, c.left);
        EXPECT_EQ(m.right, 8);
        EXPECT_EQ(m.top, c.vertical);
        EXPECT_EQ(m.bottom, c.vertical);
    }
    std::string text;
    EXPECT_EQ(text_field_margins({.text = &text, .extra_right_margin = 500.0f}).right, 127)
        << "a margin is held in a signed byte";
}

TEST(IconButtonHoverText, TheShortcutFollowsInParentheses) {
    EXPECT_EQ(icon_button_hover_text({.shortcut = "Ctrl+S", .label = "Save"}), "Save (Ctrl+S)");
    EXPECT_EQ(icon_button_hover_text({.label = "Save"}), "Save");
    EXPECT_EQ(icon_button_hover_text({.tooltip = "Save a copy", .label = "Save"}), "Save a copy");
}

TEST(KeyboardFocusVisible, NavigationKeysShowRingsAndPointerPressesHideThem) {
    ui::testing::Harness h;
    bool visible = true;
    const auto frame = [&] {
        h.run([&](ui::Context& ctx) { visible = edit::keyboard_focus_visible(ctx); });
    };
    frame();
    EXPECT_FALSE(visible) << "false until set";
    h.key_press(ui::Key::Tab);
    frame();
    EXPECT_TRUE(visible);
    h.key_press(ui::Key::Escape);
    frame();
    EXPECT_TRUE(visible) << "other keys keep it";
    h.click({10.0f, 10.0f});
    frame();
    EXPECT_FALSE(visible);
    h.key_press(ui::Key::ArrowDown);
    h.pointer_press({10.0f, 10.0f});
    frame();
    EXPECT_FALSE(visible) << "a press in the same frame wins";
}

// A window with one text field.
struct FieldWindow {
    ui::testing::Harness harness;
    std::string text;
    TextFieldParams params{.id = 0x5151, .text = &text, .width = 240.0f};
    ui::Response last{};

    void frame() {
        harness.run_ui([&](ui::Ui& ui) { last = add_text_field(ui, params); });
    }
};

TEST(TextField, MultiLineShiftEnterBreaksTheLineAndEnterEndsEditing) {
    FieldWindow w;
    w.params.multiline = true;
    w.params.height = 60.0f;
    w.frame();
    w.harness.ctx().focus().request(w.last.id);
    w.frame();
    w.harness.type_text("ab");
    w.harness.key_press(ui::Key::Enter, ui::Modifiers::with_shift());
    w.harness.set_modifiers(ui::Modifiers::with_shift());
    w.frame();
    w.harness.set_modifiers({});
    EXPECT_EQ(w.text, "ab\n");
    EXPECT_TRUE(w.last.has_focus());
    w.harness.key_press(ui::Key::Enter);
    w.frame();
    w.frame();
    EXPECT_FALSE(w.harness.ctx().focus().has(w.last.id));
    EXPECT_EQ(w.text, "ab\n") << "plain Enter inserts nothing";
}

TEST(TextField, APasswordFieldIsNamedByItsHintAndALabelledFieldByItsLabel) {
    FieldWindow w;
    w.harness.ctx().set_accessibility_active(true);
    w.params.password = true;
    w.params.hint = "Password";
    w.frame();
    const ui::A11yNode* node = w.harness.accessibility_tree()->find(w.last.id);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->label, "Password");

    w.params.labelled_by = 0x77;
    w.frame();
    node = w.harness.accessibility_tree()->find(w.last.id);
    ASSERT_NE(node, nullptr);
    EXPECT_NE(node->label, "Password") << "the relation replaces the name";
    EXPECT_EQ(node->labelled_by, std::vector<ui::Id>{ui::Id::from_value(0x77)});
}

TEST(TextField, KeyboardFocusIsNotedForTheFrameUpdate) {
    FieldWindow w;
    w.frame();
    EXPECT_FALSE(edit::noted_focused_widget(w.harness.ctx()));
    w.harness.ctx().focus().request(w.last.id);
    w.frame();
    const auto note = edit::noted_focused_widget(w.harness.ctx());
    ASSERT_TRUE(note);
    EXPECT_EQ(note->widget, w.last.id);
}

TEST(IconButton, ClicksAreReportedAndTheButtonIsNamed) {
    ui::testing::Harness h;
    h.ctx().set_accessibility_active(true);
    ui::Response r;
    const auto frame = [&] {
        h.run_ui([&](ui::Ui& ui) {
            r = add_icon_button(
                ui, {.glyph = "\uE3D4", .label = "New tab", .accessible_selected = true});
        });
    };
    frame();
    EXPECT_FLOAT_EQ(r.rect.width(), 28.0f);
    EXPECT_FLOAT_EQ(r.rect.height(), 28.0f);
    const ui::A11yNode* node = h.accessibility_tree()->find(r.id);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->label, "New tab");
    EXPECT_EQ(node->selected, std::optional<bool>(true));
    h.click(r.rect.center());
    frame();
    EXPECT_TRUE(r.clicked());
}

} // namespace
} // namespace quorvane::app::widgets
