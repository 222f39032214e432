// The tool finder's second catalogue: the entries of the menu bar, so that a
// menu command is found by its name like a tool. A menu entry that names a
// tool of the command catalogue (the same label in every language, or the
// same tool) is left to that tool's entry.
#pragma once

#include "app/src/catalogue/catalogue_entry.hpp"

#include <deque>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quorvane::app::catalogue {

// Built once, on first use, from the standard menu bar.
std::span<const CatalogEntry> menu_catalogue();

// Appends one menu entry unless a tool or an earlier menu entry already
// stands for it. `keys` owns the texts of the entries' keys.
void add_menu_catalogue_entry(
    std::vector<CatalogEntry>& catalogue,
    std::deque<std::string>& keys,
    std::string_view path_id,
    const document_actions::AppCommand& action,
    std::string_view label_id,
    char32_t icon);

// "menu-" and the action's automation id with "." turned into "-" (a final
// "@menu" dropped).
std::string menu_catalogue_key(const document_actions::AppCommand& action);

} // namespace quorvane::app::catalogue
