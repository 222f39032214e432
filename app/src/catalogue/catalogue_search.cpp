#include "app/src/catalogue/catalogue_search.hpp"

#include "app/src/catalogue/command_catalogue.hpp"
#include "app/src/catalogue/menu_catalogue.hpp"
#include "app/src/i18n/translate.hpp"
#include "core/src/support/utf8.hpp"

#include <unicode/uchar.h>
#include <unicode/ustring.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <optional>

namespace quorvane::app::catalogue {
namespace {

// The full lower-case mapping of one character (possibly several).
std::u32string lower_case(UChar32 c) {
    UChar source[2];
    int32_t source_length = 0;
    U16_APPEND_UNSAFE(source, source_length, c);
    UChar lowered[8];
    UErrorCode status = U_ZERO_ERROR;
    const int32_t length = u_strToLower(lowered, 8, source, source_length, "", &status);
    std::u32string out;
    if (U_FAILURE(status)) {
        out.push_back(static_cast<char32_t>(c));
        return out;
    }
    for (int32_t at = 0; at < length;) {
        UChar32 next = 0;
        U16_NEXT(lowered, at, length, next);
        out.push_back(static_cast<char32_t>(next));
    }
    return out;
}

// Accented Latin letters as plain ones; none when the character stays.
std::optional<std::string_view> fold_latin(char32_t c) {
    switch (c) {
    case U'ß': return "ss";
    case U'à': case U'á': case U'â': case U'ã': case U'ä': case U'å': return "a";
    case U'æ': return "ae";
    case U'ç': return "c";
    case U'è': case U'é': case U'ê': case U'ë': return "e";
    case U'ì': case U'í': case U'î': case U'ï': return "i";
    case U'ñ': return "n";
    case U'ò': case U'ó': case U'ô': case U'õ': case U'ö': return "o";
    case U'ù': case U'ú': case U'û': case U'ü': return "u";
    case U'ÿ': return "y";
    case U'œ': return "oe";
    default: return std::nullopt;
    }
}

bool is_numeric(char32_t c) {
    const auto category = u_charType(static_cast<UChar32>(c));
    return category == U_DECIMAL_DIGIT_NUMBER || category == U_LETTER_NUMBER ||
           category == U_OTHER_NUMBER;
}

bool is_kept(char32_t c) {
    if (c < 0x80) {
        return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z') || (c >= U'0' && c <= U'9');
    }
    if (c < 0xAA) {
        return false;
    }
    return u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_ALPHABETIC) ||
           (c > 0xB1 && is_numeric(c));
}

std::vector<std::string_view> split_words(std::string_view text) {
    std::vector<std::string_view> words;
    std::size_t at = 0;
    while (at <= text.size()) {
        const std::size_t end = std::min(text.find(' ', at), text.size());
        words.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    return words;
}

bool every_word_begins_a_word(const std::vector<std::string_view>& query_words, std::string_view text) {
    const auto words = split_words(text);
    for (const auto q : query_words) {
        const bool found = std::any_of(words.begin(), words.end(), [&](std::string_view w) {
            return w.starts_with(q);
        });
        if (!found) {
            return false;
        }
    }
    return true;
}

std::string message_text(i18n::UiLanguage language, std::string_view id) {
    if (id.empty()) {
        return {};
    }
    return i18n::format_message_in_language(language, id, {}).value_or(std::string());
}

struct LanguageTexts {
    std::string label;
    std::vector<std::string> synonyms;
    std::string description;
};

LanguageTexts texts_in(const CatalogEntry& entry, i18n::UiLanguage language) {
    LanguageTexts texts;
    texts.label = normalize_search_text(strip_trailing_ellipsis(message_text(language, entry.label_id)));
    if (entry.gallery) {
        std::string gallery = normalize_search_text(message_text(language, entry.gallery->label));
        if (!gallery.empty() && gallery != texts.label) {
            texts.synonyms.push_back(std::move(gallery));
        }
    }
    const std::string synonyms = message_text(language, entry.synonyms_id);
    std::size_t at = 0;
    while (at <= synonyms.size()) {
        const std::size_t end = std::min(synonyms.find(',', at), synonyms.size());
        std::string piece = normalize_search_text(std::string_view(synonyms).substr(at, end - at));
        if (!piece.empty()) {
            texts.synonyms.push_back(std::move(piece));
        }
        at = end + 1;
    }
    if (!entry.from_menu) {
        texts.description = normalize_search_text(message_text(language, entry.description_id));
    }
    return texts;
}

int language_score(const LanguageTexts& texts, const std::string& query, const std::vector<std::string_view>& words) {
    const auto& synonyms = texts.synonyms;
    if (query == texts.label) {
        return 70;
    }
    if (std::find(synonyms.begin(), synonyms.end(), query) != synonyms.end()) {
        return 65;
    }
    if (texts.label.starts_with(query)) {
        return 60;
    }
    if (every_word_begins_a_word(words, texts.label)) {
        return 50;
    }
    if (std::any_of(synonyms.begin(), synonyms.end(), [&](const std::string& s) { return s.starts_with(query); })) {
        return 45;
    }
    if (std::any_of(synonyms.begin(), synonyms.end(), [&](const std::string& s) {
            return every_word_begins_a_word(words, s);
        })) {
        return 40;
    }
    if (every_word_begins_a_word(words, texts.description)) {
        return 20;
    }
    return 0;
}

} // namespace

std::string normalize_search_text(std::string_view text) {
    std::string out;
    bool pending_space = false;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    const auto length = static_cast<int32_t>(text.size());
    for (int32_t at = 0; at < length;) {
        UChar32 c = 0;
        U8_NEXT(bytes, at, length, c);
        if (c < 0) {
            c = 0xFFFD;
        }
        for (const char32_t lowered : lower_case(c)) {
            const auto folded = fold_latin(lowered);
            if (!folded && !is_kept(lowered)) {
                pending_space = !out.empty();
                continue;
            }
            if (pending_space) {
                out += ' ';
                pending_space = false;
            }
            if (folded) {
                out += *folded;
            } else {
                core::support::append_utf8(out, static_cast<char32_t>(lowered));
            }
        }
    }
    return out;
}

std::string_view strip_trailing_ellipsis(std::string_view label) {
    constexpr std::string_view ellipsis = "\u2026";
    while (label.ends_with(ellipsis)) {
        label.remove_suffix(ellipsis.size());
    }
    while (label.ends_with("...")) {
        label.remove_suffix(3);
    }
    return label;
}

int score_catalogue_entry(const CatalogEntry& entry, std::string_view query, i18n::UiLanguage current) {
    const std::string normalized = normalize_search_text(query);
    if (normalized.empty()) {
        return 0;
    }
    const auto words = split_words(normalized);
    int best = 0;
    for (const i18n::UiLanguage language : i18n::all_ui_languages) {
        int score = language_score(texts_in(entry, language), normalized, words);
        if (score > 0 && language != current) {
            score -= 5;
        }
        best = std::max(best, score);
    }
    return best;
}

void rank_finder_results(std::vector<FinderResult>& results) {
    std::stable_sort(results.begin(), results.end(), [](const FinderResult& a, const FinderResult& b) {
        if (a.score != b.score) {
            return a.score > b.score;
        }
        return a.position < b.position;
    });
}

namespace {

std::vector<FinderResult> search_catalogues(
    std::initializer_list<std::span<const CatalogEntry>> catalogues,
    std::string_view query,
    i18n::UiLanguage current) {
    std::vector<FinderResult> results;
    std::size_t position = 0;
    for (const std::span<const CatalogEntry> catalogue : catalogues) {
        for (const CatalogEntry& entry : catalogue) {
            if (const int score = score_catalogue_entry(entry, query, current); score > 0) {
                results.push_back({score, position, &entry});
            }
            ++position;
        }
    }
    rank_finder_results(results);
    return results;
}

} // namespace

std::vector<FinderResult> search_command_catalogue(std::string_view query, i18n::UiLanguage current) {
    return search_catalogues({command_catalogue()}, query, current);
}

std::vector<FinderResult> search_finder_catalogues(std::string_view query, i18n::UiLanguage current) {
    return search_catalogues({command_catalogue(), menu_catalogue()}, query, current);
}

} // namespace quorvane::app::catalogue
