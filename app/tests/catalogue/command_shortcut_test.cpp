// The chords the menus show next to the catalogue's commands, and their
// labels in each interface language.
#include "app/src/catalogue/command_shortcut.hpp"

#include "app/src/i18n/translate.hpp"

#include <gtest/gtest.h>

namespace quorvane::app::catalogue {
namespace {

using ui::Key;
using ui::KeyboardShortcut;
using ui::Modifiers;

constexpr Modifiers ctrl = Modifiers::with_ctrl();
constexpr Modifiers ctrl_shift{.ctrl = true, .shift = true, .command = true};

TEST(CommandShortcut, TheChordOfEachCommand) {
    struct Case {
        CatalogCommand command;
        std::optional<KeyboardShortcut> chord;
    };
    const Case cases[] = {
        {command(CatalogKind::Copy), KeyboardShortcut{ctrl, Key::C}},
        {command(CatalogKind::RotateRight), KeyboardShortcut{ctrl, Key::R}},
        {command(CatalogKind::RotateLeft), KeyboardShortcut{ctrl_shift, Key::R}},
        {command(CatalogKind::Delete), KeyboardShortcut{{}, Key::Delete}},
        {command(CatalogKind::PageTool, PageToolKind::Delete), KeyboardShortcut{{}, Key::Delete}},
        {command(CatalogKind::PageTool, PageToolKind::Crop), std::nullopt},
        {command(CatalogKind::ZoomIn), KeyboardShortcut{ctrl, Key::Plus}},
        {command(CatalogKind::ZoomOut), KeyboardShortcut{ctrl, Key::Minus}},
        {command(CatalogKind::ActualSize), KeyboardShortcut{ctrl, Key::Num1}},
        {command(CatalogKind::FitWidth), KeyboardShortcut{ctrl, Key::Num2}},
        {command(CatalogKind::FitPage), KeyboardShortcut{ctrl, Key::Num0}},
        {command(CatalogKind::Fullscreen), KeyboardShortcut{{}, Key::F11}},
        {command(CatalogKind::ReadingMode), KeyboardShortcut{ctrl_shift, Key::H}},
        {command(CatalogKind::RotateView, 1), KeyboardShortcut{ctrl_shift, Key::Plus}},
        {command(CatalogKind::RotateView, 0), KeyboardShortcut{ctrl_shift, Key::Minus}},
        {command(CatalogKind::AddText), KeyboardShortcut{{}, Key::T}},
        {command(CatalogKind::FindReplace), KeyboardShortcut{ctrl, Key::H}},
        {command(CatalogKind::Annotate, AnnotateToolKind::Select), KeyboardShortcut{{}, Key::V}},
        {command(CatalogKind::Annotate, AnnotateToolKind::StrikeOut), KeyboardShortcut{{}, Key::X}},
        {command(CatalogKind::Annotate, AnnotateToolKind::Ink), KeyboardShortcut{{}, Key::P}},
        {command(CatalogKind::Annotate, AnnotateToolKind::Measure), KeyboardShortcut{{}, Key::M}},
        {command(CatalogKind::File, FileToolKind::Print), KeyboardShortcut{ctrl, Key::P}},
        {command(CatalogKind::File, FileToolKind::Links), KeyboardShortcut{{}, Key::L}},
        {command(CatalogKind::File, FileToolKind::Sign), std::nullopt},
        {command(CatalogKind::AddBookmark), KeyboardShortcut{ctrl_shift, Key::D}},
        {command(CatalogKind::Compare), std::nullopt},
        {objects_command(ObjectCommand::Copy), std::nullopt},
        {CatalogCommand{200, 0}, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(command_shortcut(c.command), c.chord) << command_text(c.command);
    }
}

TEST(CommandShortcut, LabelsNameTheKeysInEachLanguage) {
    struct Case {
        i18n::UiLanguage language;
        const char* delete_label;
        const char* zoom_out_label;
        const char* rotate_left_label;
    };
    const Case cases[] = {
        {i18n::UiLanguage::French, "Suppr", "Ctrl+Moins", "Ctrl+Maj+R"},
        {i18n::UiLanguage::English, "Del", "Ctrl+Minus", "Ctrl+Shift+R"},
        {i18n::UiLanguage::German, "Entf", "Ctrl+Minus", "Ctrl+Umschalt+R"},
        {i18n::UiLanguage::Spanish, "Supr", "Ctrl+Menos", "Ctrl+Mayús+R"},
        {i18n::UiLanguage::Italian, "Canc", "Ctrl+Meno", "Ctrl+Maiusc+R"},
    };
    for (const Case& c : cases) {
        i18n::set_thread_language(c.language);
        EXPECT_EQ(command_shortcut_label(command(CatalogKind::Delete)), c.delete_label);
        EXPECT_EQ(command_shortcut_label(command(CatalogKind::ZoomOut)), c.zoom_out_label);
        EXPECT_EQ(command_shortcut_label(command(CatalogKind::RotateLeft)), c.rotate_left_label)
            << "letters keep their names";
        EXPECT_EQ(command_shortcut_label(command(CatalogKind::Compare)), std::nullopt);
    }
    i18n::set_thread_language(i18n::UiLanguage::French);
}

TEST(CommandShortcut, AnswersForEveryKindOfCommand) {
    struct Case {
        CatalogCommand command;
        std::optional<KeyboardShortcut> shortcut;
    };
    const Case cases[] = {
        {command(CatalogKind::Copy), KeyboardShortcut{ctrl, Key::C}},
        {command(CatalogKind::RotateLeft), KeyboardShortcut{ctrl_shift, Key::R}},
        {command(CatalogKind::Delete), KeyboardShortcut{{}, Key::Delete}},
        {command(CatalogKind::PageTool, PageToolKind::Delete), KeyboardShortcut{{}, Key::Delete}},
        {command(CatalogKind::PageTool, PageToolKind::Crop), std::nullopt},
        {command(CatalogKind::FitPage), KeyboardShortcut{ctrl, Key::Num0}},
        {command(CatalogKind::Fullscreen), KeyboardShortcut{{}, Key::F11}},
        {command(CatalogKind::RotateView, 1), KeyboardShortcut{ctrl_shift, Key::Plus}},
        {command(CatalogKind::RotateView, 0), KeyboardShortcut{ctrl_shift, Key::Minus}},
        {command(CatalogKind::AddText), KeyboardShortcut{{}, Key::T}},
        {command(CatalogKind::Annotate, AnnotateToolKind::FreeText), KeyboardShortcut{{}, Key::T}},
        {command(CatalogKind::Annotate, AnnotateToolKind::Line), KeyboardShortcut{{}, Key::L}},
        {command(CatalogKind::File, FileToolKind::Links), KeyboardShortcut{{}, Key::L}},
        {command(CatalogKind::File, FileToolKind::Document), KeyboardShortcut{Modifiers::with_alt(), Key::Enter}},
        {command(CatalogKind::File, FileToolKind::Reduce), std::nullopt},
        {command(CatalogKind::Pointer, PointerKind::Hand), std::nullopt},
        {command(CatalogKind::ShowPanel, 7), std::nullopt},
        {command(CatalogKind::Form, 0), std::nullopt},
        {objects_command(ObjectCommand::Copy), std::nullopt},
        {command(CatalogKind::AddBookmark), KeyboardShortcut{ctrl_shift, Key::D}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(command_shortcut(c.command), c.shortcut) << command_text(c.command);
    }
}

TEST(CommandShortcut, ThirtySevenCommandsHaveOne) {
    std::size_t with_shortcut = 0;
    for (unsigned kind = 0; kind < 256; ++kind) {
        for (unsigned argument = 0; argument < 256; ++argument) {
            const CatalogCommand c{static_cast<std::uint8_t>(kind), static_cast<std::uint8_t>(argument)};
            if (is_valid_command(c) && command_shortcut(c)) {
                ++with_shortcut;
            }
        }
    }
    EXPECT_EQ(with_shortcut, 37u);
}

} // namespace
} // namespace quorvane::app::catalogue
