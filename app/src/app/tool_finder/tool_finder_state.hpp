// The tool finder's state kept in the application between frames: the
// search text, the results of the last search with what they were computed
// for, the highlighted result, and the entry chosen in this frame.
#pragma once

#include "app/src/catalogue/catalog_command.hpp"
#include "app/src/catalogue/catalogue_entry.hpp"
#include "app/src/i18n/ui_language.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quorvane::app::app::tool_finder {

// The ranked entries of one search, kept while the query and the interface
// language stay the same. The entries are the catalogues' own, which live
// for the whole process.
struct FinderCache {
    std::string query{};
    i18n::UiLanguage language = i18n::UiLanguage::French;
    std::vector<const catalogue::CatalogEntry*> entries{};
};

struct ToolFinderState {
    // The search field is to take the keyboard focus.
    bool focus_request = false;
    std::string query{};
    std::optional<FinderCache> cache{};
    std::uint64_t selected = 0;
    // Chosen this frame; the frame update runs it after the finder is drawn.
    const catalogue::CatalogEntry* pending_entry = nullptr;
    // The tool last run from the finder.
    std::optional<catalogue::CatalogCommand> gallery_tool{};
};

} // namespace quorvane::app::app::tool_finder
