// The page context menu in the window: a secondary click on a drawn page
// opens the menu at the pointer for that page; what the user picks in it
// is carried out once the menu is drawn (copy, search, page commands on
// the page or the page selection holding it, selecting the page's text).
#pragma once

#include "app/src/app/hand/document_context_menu.hpp"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace quorvane::app::ui {
class Context;
}

namespace quorvane::app::app {
struct App;
}

namespace quorvane::app::app::hand {

// The selected text shown by the menu keeps this many characters.
inline constexpr std::size_t menu_selection_chars = 96;

// The pages a page command of the menu acts on: the selected pages when the
// page is among them, else the page alone (the selection is then cleared).
[[nodiscard]] std::vector<std::uint64_t> page_command_pages(std::vector<std::uint64_t>& selection, std::uint64_t page);

// Fills the menu's inputs for the active tab.
[[nodiscard]] PageMenuState prepare_page_menu(const App& app);

// Carries out the menu's choices for `page`, in the menu's order.
void carry_out_page_menu(App& app, const PageMenuState& state, std::uint64_t page);

// After the document area: opens the menu on a secondary click over a
// drawn page, draws it while open, and carries out the choice.
void run_page_context_menu(App& app, ui::Context& ctx);

} // namespace quorvane::app::app::hand
