// One searchable entry of the tool finder's catalogues.
#pragma once

#include "app/src/catalogue/catalog_command.hpp"
#include "app/src/document_actions/app_command.hpp"

#include <cstdint>
#include <optional>
#include <string_view>

namespace quorvane::app::catalogue {

// The tool gallery's label and detail message ids; the label is also a synonym.
struct GalleryIds {
    std::string_view label{};
    std::string_view detail{};
};

struct CatalogEntry {
    std::optional<GalleryIds> gallery{};
    std::string_view path_id{}; // where the command lives; may be empty
    std::string_view key{};     // stable, unique in its catalogue
    char32_t icon = 0;          // a glyph of the icon font
    std::string_view label_id{};
    std::string_view description_id{};
    std::string_view synonyms_id{}; // comma-separated in each language; may be empty
    // The menu command the entry runs (menu catalogue); else it runs `command`.
    std::optional<document_actions::AppCommand> menu_action{};
    CatalogCommand command{};
    std::uint8_t task_group = 0;
    bool from_menu = false; // menu entries: the description is not searched
};

} // namespace quorvane::app::catalogue
