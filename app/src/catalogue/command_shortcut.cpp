#include "app/src/catalogue/command_shortcut.hpp"

#include "app/src/catalogue/shortcut_label.hpp"

#include <array>

namespace quorvane::app::catalogue {

namespace {

using ui::Key;
using ui::KeyboardShortcut;
using ui::Modifiers;

constexpr KeyboardShortcut plain_key(Key key) { return {Modifiers::none(), key}; }
constexpr KeyboardShortcut ctrl_key(Key key) { return {Modifiers::with_ctrl(), key}; }
constexpr KeyboardShortcut ctrl_shift_key(Key key) {
    return {Modifiers{.ctrl = true, .shift = true, .command = true}, key};
}

// The single letter of each annotation tool, in the tools' order.
constexpr std::array<Key, 15> annotate_tool_letters{
    Key::V, Key::H, Key::U, Key::X, Key::N, Key::T, Key::C, Key::R,
    Key::O, Key::L, Key::A, Key::P, Key::K, Key::D, Key::M};

} // namespace

std::optional<KeyboardShortcut> command_shortcut(CatalogCommand command) {
    if (!is_valid_command(command) || kind_of(command) == CatalogKind::Objects) {
        return std::nullopt;
    }
    switch (kind_of(command)) {
    case CatalogKind::Copy: return ctrl_key(Key::C);
    case CatalogKind::RotateRight: return ctrl_key(Key::R);
    case CatalogKind::RotateLeft: return ctrl_shift_key(Key::R);
    case CatalogKind::Delete: return plain_key(Key::Delete);
    case CatalogKind::Duplicate: return ctrl_key(Key::D);
    case CatalogKind::PageTool:
        if (command.argument == static_cast<std::uint8_t>(PageToolKind::Delete)) {
            return plain_key(Key::Delete);
        }
        return std::nullopt;
    case CatalogKind::ZoomIn: return ctrl_key(Key::Plus);
    case CatalogKind::ZoomOut: return ctrl_key(Key::Minus);
    case CatalogKind::ActualSize: return ctrl_key(Key::Num1);
    case CatalogKind::FitWidth: return ctrl_key(Key::Num2);
    case CatalogKind::FitPage: return ctrl_key(Key::Num0);
    case CatalogKind::Fullscreen: return plain_key(Key::F11);
    case CatalogKind::ReadingMode: return ctrl_shift_key(Key::H);
    case CatalogKind::RotateView: return ctrl_shift_key(command.argument == 1 ? Key::Plus : Key::Minus);
    case CatalogKind::AddText: return plain_key(Key::T);
    case CatalogKind::InsertImage: return plain_key(Key::I);
    case CatalogKind::FindReplace: return ctrl_key(Key::H);
    case CatalogKind::Annotate: return plain_key(annotate_tool_letters.at(command.argument));
    case CatalogKind::File:
        if (command.argument == static_cast<std::uint8_t>(FileToolKind::Document)) {
            return KeyboardShortcut{Modifiers::with_alt(), Key::Enter};
        }
        if (command.argument == static_cast<std::uint8_t>(FileToolKind::Print)) {
            return ctrl_key(Key::P);
        }
        if (command.argument == static_cast<std::uint8_t>(FileToolKind::Links)) {
            return plain_key(Key::L);
        }
        return std::nullopt;
    case CatalogKind::AddBookmark: return ctrl_shift_key(Key::D);
    default: return std::nullopt;
    }
}

std::optional<std::string> command_shortcut_label(CatalogCommand command) {
    const auto shortcut = command_shortcut(command);
    if (!shortcut) {
        return std::nullopt;
    }
    const std::string text = ui::format_shortcut(*shortcut);
    ShortcutParts parts{.text = text};
    std::string label;
    bool first = true;
    while (auto part = next_shortcut_part(parts)) {
        if (!first) {
            label += '+';
        }
        label += *part;
        first = false;
    }
    return label;
}

} // namespace quorvane::app::catalogue
