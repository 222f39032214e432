// The keyboard chord that the menus show next to a catalogue command, and
// that chord as a label in the interface language.
#pragma once

#include "app/src/catalogue/catalog_command.hpp"
#include "app/src/ui/keys.hpp"

#include <optional>
#include <string>

namespace quorvane::app::catalogue {

// The command's chord, or none for the commands that have no key.
[[nodiscard]] std::optional<ui::KeyboardShortcut> command_shortcut(CatalogCommand command);

// The chord as the menus write it ("Ctrl+Shift+R", with the named keys in
// the interface language), or none.
[[nodiscard]] std::optional<std::string> command_shortcut_label(CatalogCommand command);

} // namespace quorvane::app::catalogue
