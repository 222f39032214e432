#include "app/src/widgets/menu_nav/menu_nav.hpp"

#include "app/src/i18n/translate.hpp"
#include "app/src/ui/menu.hpp"
#include "app/src/ui/panels.hpp"
#include "app/src/ui/testing/harness.hpp"
#include "app/src/widgets/menu_entry.hpp"
#include "app/src/widgets/menu_nav/menu_bar.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quorvane::app::widgets {
namespace {

using tool_spec::MenuLabelSource;

MenuLabelSource static_label(std::string_view text) {
    return MenuLabelSource{MenuLabelSource::Kind::StaticText, text, 0};
}

// A window with a menu bar of three menus and a text field below it. The
// second menu has a disabled entry between two enabled ones.
struct MenuWindow {
    ui::testing::Harness harness;
    std::string field_text;
    std::vector<std::string> activated;
    ui::Id field{};
    ui::Id button{};
    bool field_saw_letter = false;

    void entry(ui::Ui& ui, std::string_view label, bool enabled) {
        const std::optional<std::string_view> reason =
            enabled ? std::nullopt : std::optional<std::string_view>("not now");
        if (add_menu_command_entry(
                ui,
                "cmd.test",
                std::nullopt,
                label,
                std::nullopt,
                std::nullopt,
                reason,
                std::nullopt)) {
            activated.emplace_back(label);
        }
    }

    void frame(MenuKeyGate gate = {}) {
        const std::vector<AppMenu> menus = {
            {static_label("Fichier"),
             [&](ui::Ui& m, std::string_view, std::optional<float>) {
                 entry(m, "Ouvrir", true);
                 entry(m, "Fermer", true);
             }},
            {static_label("Édition"),
             [&](ui::Ui& m, std::string_view, std::optional<float>) {
                 entry(m, "Couper", true);
                 entry(m, "Copier", false);
                 entry(m, "Coller", true);
             }},
            {static_label("Affichage"),
             [&](ui::Ui& m, std::string_view, std::optional<float>) {
                 entry(m, "Zoom", true);
                 const ui::MenuResponse sub = ui::menu_button(m, "Rotation", [&](ui::Ui& inner) {
                     entry(inner, "Gauche", true);
                     entry(inner, "Droite", true);
                 });
                 register_menu_nav_entry(m.ctx(), m, sub.response, sub.popup.value());
             }},
        };
        harness.run([&](ui::Context& ctx) {
            handle_menu_keys(ctx, gate);
            ui::CentralPanel{}.show(ctx, [&](ui::Ui& ui) {
                show_menu_bar(ui, menus);
                const ui::Response r = ui.text_edit(field_text);
                field = r.id;
                button = ui.button("Aperçu").id;
                field_saw_letter = ctx.input().key_pressed(ui::Key::Q) ||
                                   std::ranges::any_of(ctx.input().events, [](const ui::Event& e) {
                                       return e.kind == ui::Event::Kind::Text && e.text == "q";
                                   });
            });
        });
    }

    [[nodiscard]] MenuNavState state() { return menu_nav_state(harness.ctx()); }
    [[nodiscard]] std::optional<std::uint64_t> focused() {
        return focused_widget_id(harness.ctx());
    }
    void alt_tap() {
        harness.push_event(ui::Event::modifiers_changed(ui::Modifiers::with_alt()));
        harness.push_event(ui::Event::key_event(ui::Key::AltLeft, true, ui::Modifiers::with_alt()));
        harness.push_event(ui::Event::key_event(ui::Key::AltLeft, false));
        harness.push_event(ui::Event::modifiers_changed(ui::Modifiers::none()));
    }
    [[nodiscard]] bool open(std::size_t title) {
        return harness.ctx().memory().is_popup_open(
            ui::Id::from_value(state().titles.at(title).popup_id));
    }
    [[nodiscard]] std::uint64_t entry_id(std::size_t index) {
        return state().entries.at(index).entry_id;
    }
};

TEST(MenuAccessKeys, FirstLettersThenTheFirstFreeCharacter) {
    const std::vector<std::string_view> titles = {"Fichier", "Format", "Édition", "2 pages", "?!"};
    const auto keys = assign_menu_access_keys(titles);
    ASSERT_EQ(keys.size(), 5u);
    EXPECT_EQ(keys[0].key, static_cast<std::uint8_t>(ui::Key::F));
    EXPECT_EQ(keys[0].byte_offset, 0u);
    EXPECT_EQ(keys[1].key, static_cast<std::uint8_t>(ui::Key::O))
        << "F is taken: the next free letter";
    EXPECT_EQ(keys[1].byte_offset, 1u);
    EXPECT_EQ(keys[2].key, static_cast<std::uint8_t>(ui::Key::E)) << "É folds to E";
    EXPECT_EQ(keys[2].byte_offset, 0u);
    EXPECT_EQ(keys[3].key, static_cast<std::uint8_t>(ui::Key::P)) << "a digit gives no key";
    EXPECT_EQ(keys[3].byte_offset, 2u);
    EXPECT_EQ(keys[4].key, no_access_key);
}

TEST(MenuAccessKeys, LettersOfAccentedCharacters) {
    EXPECT_EQ(access_letter_key(U'ç'), static_cast<std::uint8_t>(ui::Key::C));
    EXPECT_EQ(access_letter_key(U'Ÿ'), static_cast<std::uint8_t>(ui::Key::Y));
    EXPECT_FALSE(access_letter_key(U'æ'));
    EXPECT_FALSE(access_letter_key(U'ø'));
    EXPECT_FALSE(access_letter_key(U'1'));
}

TEST(MenuKeys, AnAltTapTogglesNavigationAndEscapeGivesFocusBack) {
    MenuWindow w;
    w.frame();
    w.harness.ctx().focus().request(w.button);
    w.frame();
    ASSERT_EQ(w.state().titles.size(), 3u);

    w.alt_tap();
    w.frame();
    EXPECT_TRUE(w.state().active);
    EXPECT_EQ(w.focused(), w.state().titles[0].title_id);
    EXPECT_EQ(w.state().saved_focus, w.button.value());

    w.harness.key_press(ui::Key::Escape);
    w.frame();
    EXPECT_FALSE(w.state().active);
    EXPECT_EQ(w.focused(), w.button.value()) << "focus goes back to the button";
}

TEST(MenuKeys, AnAltTapSpoiledByAnotherKeyDoesNothing) {
    MenuWindow w;
    w.frame();
    w.harness.push_event(ui::Event::modifiers_changed(ui::Modifiers::with_alt()));
    w.harness.push_event(ui::Event::key_event(ui::Key::Tab, true, ui::Modifiers::with_alt()));
    w.harness.push_event(ui::Event::modifiers_changed(ui::Modifiers::none()));
    w.frame();
    EXPECT_FALSE(w.state().active);
}

TEST(MenuKeys, AltLetterOpensTheMenuAndItsFirstEnabledEntryGetsFocus) {
    MenuWindow w;
    w.frame();
    w.harness.key_press(ui::Key::E, ui::Modifiers::with_alt());
    w.frame();
    EXPECT_TRUE(w.open(1));
    for (int i = 0; i < 3 && w.focused() != w.state().titles[1].title_id; ++i) {
        w.frame();
    }
    w.frame();
    w.frame();
    ASSERT_GE(w.state().entries.size(), 3u);
    EXPECT_EQ(w.focused(), w.entry_id(0)) << "the first entry of Édition";

    // Down skips the disabled entry, then wraps to the first.
    w.harness.key_press(ui::Key::ArrowDown);
    w.frame();
    w.frame();
    EXPECT_EQ(w.focused(), w.entry_id(2));
    w.harness.key_press(ui::Key::ArrowDown);
    w.frame();
    w.frame();
    EXPECT_EQ(w.focused(), w.entry_id(0));

    // Right opens the next menu; Escape closes it and ends navigation.
    w.harness.key_press(ui::Key::ArrowRight);
    w.frame();
    EXPECT_TRUE(w.open(2));
    EXPECT_FALSE(w.open(1));
    w.harness.key_press(ui::Key::Escape);
    w.frame();
    EXPECT_FALSE(w.open(2));
    EXPECT_FALSE(w.state().active);
}

TEST(MenuKeys, RightOpensASubmenuAndEscapeClosesOnlyIt) {
    MenuWindow w;
    w.frame();
    w.harness.key_press(ui::Key::A, ui::Modifiers::with_alt());
    for (int i = 0; i < 4; ++i) {
        w.frame();
    }
    ASSERT_TRUE(w.open(2));
    ASSERT_EQ(w.state().entries.size(), 2u);
    const MenuEntryRecord opener = w.state().entries[1];
    ASSERT_NE(opener.submenu_popup, 0u);
    w.harness.key_press(ui::Key::ArrowDown);
    w.frame();
    w.frame();
    ASSERT_EQ(w.focused(), opener.entry_id);

    w.harness.key_press(ui::Key::ArrowRight);
    for (int i = 0; i < 4; ++i) {
        w.frame();
    }
    const auto entries = w.state().entries;
    const auto first_inner = std::ranges::find_if(
        entries, [&](const MenuEntryRecord& e) { return e.parent_popup == opener.submenu_popup; });
    ASSERT_NE(first_inner, entries.end()) << "the submenu shows its entries";
    EXPECT_EQ(w.focused(), first_inner->entry_id);

    w.harness.key_press(ui::Key::Escape);
    w.frame();
    w.frame();
    EXPECT_TRUE(w.open(2)) << "the drop-down stays";
    EXPECT_EQ(w.focused(), opener.entry_id);
    EXPECT_EQ(w.state().entries.size(), 2u) << "the submenu is closed";
    EXPECT_TRUE(w.state().active);
}

TEST(MenuKeys, EnterActivatesTheFocusedEntryAndClosesTheMenu) {
    MenuWindow w;
    w.frame();
    w.harness.key_press(ui::Key::F, ui::Modifiers::with_alt());
    for (int i = 0; i < 4; ++i) {
        w.frame();
    }
    ASSERT_EQ(w.focused(), w.entry_id(0));
    w.harness.key_press(ui::Key::Enter);
    w.frame();
    EXPECT_EQ(w.activated, std::vector<std::string>{"Ouvrir"});
    w.frame();
    EXPECT_FALSE(w.open(0));
}

TEST(MenuKeys, LeftFromTheFirstTitleWrapsToTheLast) {
    MenuWindow w;
    w.frame();
    w.harness.key_press(ui::Key::F10);
    w.frame();
    ASSERT_EQ(w.focused(), w.state().titles[0].title_id);
    w.frame();
    w.harness.key_press(ui::Key::ArrowLeft);
    w.frame();
    w.frame();
    EXPECT_EQ(w.focused(), w.state().titles[2].title_id);
    w.harness.key_press(ui::Key::F10);
    w.frame();
    EXPECT_FALSE(w.state().active);
}

TEST(MenuKeys, ALetterThatIsNoAccessKeyEndsNavigationAndStillReachesTheWindow) {
    MenuWindow w;
    w.frame();
    w.harness.key_press(ui::Key::F10);
    w.frame();
    w.frame();
    ASSERT_TRUE(w.state().active);
    w.harness.key_press(ui::Key::Q);
    w.frame();
    EXPECT_FALSE(w.state().active);
    EXPECT_TRUE(w.field_saw_letter) << "the key was not used up";

    // A digit while navigating is swallowed.
    w.harness.key_press(ui::Key::F10);
    w.frame();
    w.frame();
    w.harness.key_press(ui::Key::Num1);
    bool digit_seen = true;
    w.harness.run([&](ui::Context& ctx) {
        handle_menu_keys(ctx, {});
        digit_seen = ctx.input().key_pressed(ui::Key::Num1);
    });
    EXPECT_FALSE(digit_seen);
    EXPECT_TRUE(w.state().active);
}

TEST(MenuKeys, TypingInATextFieldBlocksAltKeysButNotF10) {
    MenuWindow w;
    w.frame();
    w.harness.ctx().focus().request(w.field);
    w.frame();
    w.harness.key_press(ui::Key::E, ui::Modifiers::with_alt());
    w.frame();
    EXPECT_FALSE(w.open(1));
    w.alt_tap();
    w.frame();
    EXPECT_FALSE(w.state().active);
    w.harness.key_press(ui::Key::F10);
    w.frame();
    EXPECT_TRUE(w.state().active);
}

TEST(MenuKeys, NothingHappensWhileTheWindowIsHeld) {
    MenuWindow w;
    w.frame();
    w.harness.key_press(ui::Key::F10);
    w.frame({.suspended = true});
    EXPECT_FALSE(w.state().active);
}

TEST(MenuKeys, AltHeldAloneShowsTheAccessLettersUntilAnotherInputSpoilsIt) {
    MenuWindow w;
    w.frame();
    w.harness.push_event(ui::Event::modifiers_changed(ui::Modifiers::with_alt()));
    w.frame();
    EXPECT_TRUE(w.state().alt_tap_pending);
    w.harness.pointer_press({400.0f, 300.0f});
    w.frame();
    EXPECT_FALSE(w.state().alt_tap_pending);
    w.harness.pointer_release({400.0f, 300.0f});
    w.harness.push_event(ui::Event::modifiers_changed(ui::Modifiers::none()));
    w.frame();
    EXPECT_FALSE(w.state().active) << "a spoiled tap does not start navigation";
}

TEST(MenuKeys, DownAndUpOnAFocusedTitleOpenItAtEitherEnd) {
    MenuWindow w;
    w.frame();
    w.harness.key_press(ui::Key::F10);
    w.frame();
    w.frame();
    w.harness.key_press(ui::Key::ArrowRight);
    w.frame();
    w.frame();
    ASSERT_EQ(w.focused(), w.state().titles[1].title_id);
    w.harness.key_press(ui::Key::ArrowUp);
    for (int i = 0; i < 4; ++i) {
        w.frame();
    }
    EXPECT_TRUE(w.open(1));
    ASSERT_EQ(w.state().entries.size(), 3u);
    EXPECT_EQ(w.focused(), w.entry_id(2)) << "the last enabled entry";
    w.harness.key_press(ui::Key::Home);
    w.frame();
    w.frame();
    EXPECT_EQ(w.focused(), w.entry_id(0));
}

TEST(MenuBar, MovingThePointerOntoAnotherTitleSwitchesMenusRestingDoesNot) {
    MenuWindow w;
    w.frame();
    w.frame();
    const ui::Vec2 on_third = w.state().titles[2].rect.center();
    w.harness.pointer_move(on_third);
    w.frame();
    w.frame();
    w.harness.key_press(ui::Key::F, ui::Modifiers::with_alt());
    w.frame();
    w.frame();
    w.frame();
    EXPECT_TRUE(w.open(0));
    EXPECT_FALSE(w.open(2)) << "the pointer rests on the third title";
    w.harness.pointer_move(on_third + ui::Vec2{2.0f, 0.0f});
    w.frame();
    w.frame();
    EXPECT_TRUE(w.open(2));
    EXPECT_FALSE(w.open(0));
}

TEST(MenuBar, PublishesTitlesWithAccessShortcutsAndAuthorIds) {
    MenuWindow w;
    w.harness.ctx().set_accessibility_active(true);
    w.frame();
    w.frame();
    const ui::TreeUpdate* tree = w.harness.accessibility_tree();
    ASSERT_NE(tree, nullptr);
    const ui::A11yNode* title = tree->find(ui::Id::from_value(w.state().titles[1].title_id));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->keyboard_shortcut, "Alt+E");
    EXPECT_TRUE(title->has_popup);
    const ui::A11yNode* first = tree->find(ui::Id::from_value(w.state().titles[0].title_id));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->author_id, "menu.fichier");
}

} // namespace
} // namespace quorvane::app::widgets
