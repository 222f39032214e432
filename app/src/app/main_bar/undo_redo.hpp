// The right end of the top bar: undo and redo, which name the step they
// would undo or redo, and the "more" button with its menu of document
// commands (properties, print), whose pick the top bar runs at the end of
// the frame.
#pragma once

#include "app/src/catalogue/catalog_command.hpp"

#include <optional>
#include <string>

namespace quorvane::app::ui {
class Ui;
}

namespace quorvane::app::app {
struct App;
namespace tabs {
struct Tab;
}
} // namespace quorvane::app::app

namespace quorvane::app::app::main_bar {

// The hover text of the undo (or redo) button: "menu-undo-action" with the
// step's name, or "toolbar-nothing-to-undo" without a step.
[[nodiscard]] std::string undo_hover_text(const tabs::Tab& tab, bool undo);

// Whether the tab lets its document change now: a document is loaded and
// no save, other document job or pending operation runs.
[[nodiscard]] bool tab_document_free(const tabs::Tab& tab);

// Undo, then redo (8 pt of space before them).
void show_undo_redo(App& app, ui::Ui& ui);

// The more button (4 pt of space before it) and its menu; the command
// picked in the menu, if any.
[[nodiscard]] std::optional<catalogue::CatalogCommand> show_more_button(App& app, ui::Ui& ui);

// The menu's rows: properties and print.
void show_more_menu(App& app, ui::Ui& ui, std::optional<catalogue::CatalogCommand>& chosen);

} // namespace quorvane::app::app::main_bar
