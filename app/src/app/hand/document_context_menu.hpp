// The menu of a secondary click on a page: copy and search the selected
// text, the page commands (rotate, duplicate, extract, delete) and the
// selection of the page's text. The menu only reports what the user chose;
// its caller carries it out.
#pragma once

#include "app/src/catalogue/catalog_command.hpp"

#include <optional>
#include <string>
#include <string_view>

namespace quorvane::app::ui {
class Ui;
}

namespace quorvane::app::app::hand {

struct PageMenuState {
    // Inputs: why a command cannot run now (translated), for Copy,
    // RotateRight (all page commands but Extract) and Extract; the
    // selected text cut to its first 96 characters.
    std::optional<std::string> copy_reason{};
    std::optional<std::string> rotate_reason{};
    std::optional<std::string> extract_reason{};
    std::optional<std::string> selected_text{};
    // Choices, all clear at the start of a frame.
    bool copy_text = false;
    bool search_selection = false;
    bool select_page_text = false;
    std::optional<catalogue::CatalogCommand> command{};
};

// The page commands in menu order.
struct PageCommandEntry {
    std::string_view glyph{};
    std::string_view label_id{};
    catalogue::CatalogKind kind{};
};
inline constexpr PageCommandEntry page_command_entries[] = {
    {"\uE036", "menu-rotate-right", catalogue::CatalogKind::RotateRight},
    {"\uE038", "menu-rotate-left", catalogue::CatalogKind::RotateLeft},
    {"\uE1CC", "menu-duplicate", catalogue::CatalogKind::Duplicate},
    {"\uEAF0", "menu-extract-page", catalogue::CatalogKind::Extract},
    {"\uE4A6", "menu-delete-page", catalogue::CatalogKind::Delete},
};

// The reason that disables a page command's entry: Extract has its own,
// the others share the rotation's; a command this version does not carry
// out from the menu yet gives the not-ready text.
[[nodiscard]] std::optional<std::string> page_command_reason(const PageMenuState& state, catalogue::CatalogKind kind);

// Whether the menu carries the command out (each of its page commands).
[[nodiscard]] bool page_command_ready(catalogue::CatalogKind kind);

void add_page_command_entry(PageMenuState& state, ui::Ui& ui, const PageCommandEntry& entry);

void show_document_context_menu(PageMenuState& state, ui::Ui& ui);

} // namespace quorvane::app::app::hand
