// The command catalogue of tools and tasks: 71 entries built once per
// process, in a fixed order, never changed afterwards.
#pragma once

#include "app/src/catalogue/catalogue_entry.hpp"

#include <span>
#include <string_view>

namespace quorvane::app::catalogue {

std::span<const CatalogEntry> command_catalogue();

// The first entry with that key in the command catalogue, else in the menu
// catalogue; none when neither has it.
const CatalogEntry* find_catalogue_entry(std::string_view key);

} // namespace quorvane::app::catalogue
