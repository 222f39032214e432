#include "app/src/catalogue/shortcut_label.hpp"

#include "app/src/i18n/translate.hpp"
#include "app/src/ui/keys.hpp"
#include "app/src/widgets/menu_entry.hpp"

#include <gtest/gtest.h>

namespace quorvane::app::widgets {
namespace {

TEST(FormatShortcutLabel, NamedKeysAreTranslatedAndOtherPartsStay) {
    struct Case {
        std::string_view name;
        i18n::UiLanguage language;
        std::string_view text;
        std::string_view shown;
    };
    const Case cases[] = {
        {"french", i18n::UiLanguage::French, "Ctrl+Shift+PageDown", "Ctrl+Maj+Page suiv."},
        {"german", i18n::UiLanguage::German, "Ctrl+Shift+PageDown", "Ctrl+Umschalt+Bild ab"},
        {"english_letter", i18n::UiLanguage::English, "Ctrl+S", "Ctrl+S"},
        {"arrow_as_the_toolkit_writes_it", i18n::UiLanguage::French, "Alt+Up", "Alt+Flèche haut"},
        {"lower_case_is_not_a_key_name", i18n::UiLanguage::French, "Ctrl+shift", "Ctrl+shift"},
        {"trailing_plus", i18n::UiLanguage::French, "Ctrl+", "Ctrl+"},
        {"single_part", i18n::UiLanguage::French, "Escape", "Échap"},
        {"empty", i18n::UiLanguage::French, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        i18n::set_thread_language(c.language);
        EXPECT_EQ(format_shortcut_label(c.text), c.shown);
    }
}

TEST(FormatShortcutLabel, TheToolkitTextOfAChordGoesThrough) {
    i18n::set_thread_language(i18n::UiLanguage::French);
    const ui::KeyboardShortcut chord{
        ui::Modifiers{.ctrl = true, .shift = true, .command = true}, ui::Key::PageDown};
    EXPECT_EQ(ui::format_shortcut(chord), "Ctrl+Shift+PageDown");
    EXPECT_EQ(format_shortcut_label(ui::format_shortcut(chord)), "Ctrl+Maj+Page suiv.");
}

TEST(NextShortcutPart, YieldsEveryPartThenNothing) {
    i18n::set_thread_language(i18n::UiLanguage::French);
    catalogue::ShortcutParts parts{"Ctrl++Home"};
    EXPECT_EQ(catalogue::next_shortcut_part(parts), std::optional<std::string>("Ctrl"));
    EXPECT_EQ(catalogue::next_shortcut_part(parts), std::optional<std::string>(""));
    EXPECT_EQ(catalogue::next_shortcut_part(parts), std::optional<std::string>("Origine"));
    EXPECT_FALSE(catalogue::next_shortcut_part(parts));
}

} // namespace
} // namespace quorvane::app::widgets
