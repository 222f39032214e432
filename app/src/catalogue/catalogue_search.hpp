// How the tool finder matches a query against a catalogue entry, in all five
// interface languages at once: a query typed in French finds a command while
// the interface speaks English, a match in the current language ranking a
// little higher.
#pragma once

#include "app/src/catalogue/catalogue_entry.hpp"
#include "app/src/i18n/ui_language.hpp"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace quorvane::app::catalogue {

// Lower-cased, accented Latin letters folded (ß → ss, é → e, œ → oe …),
// everything but letters and numbers turned into single spaces, no space at
// either end.
std::string normalize_search_text(std::string_view text);

// The label without its trailing ellipsis characters (U+2026), then without
// its trailing runs of three full stops.
std::string_view strip_trailing_ellipsis(std::string_view label);

// 0 when the entry does not match; otherwise the best score over the five
// languages, 5 less for a language other than `current`.
int score_catalogue_entry(const CatalogEntry& entry, std::string_view query, i18n::UiLanguage current);

struct FinderResult {
    int score = 0;
    std::size_t position = 0; // place in the sequence of scored entries
    const CatalogEntry* entry = nullptr;
};

// Highest score first; equal scores keep their positions' order.
void rank_finder_results(std::vector<FinderResult>& results);

// The command catalogue's entries that match `query`, ranked.
std::vector<FinderResult> search_command_catalogue(std::string_view query, i18n::UiLanguage current);

// What the tool finder lists: the command catalogue's entries, then the menu
// catalogue's, that match `query`, ranked (positions run on across both).
std::vector<FinderResult> search_finder_catalogues(std::string_view query, i18n::UiLanguage current);

} // namespace quorvane::app::catalogue
