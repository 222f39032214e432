#include "core/src/text_edit/api/font_names.hpp"

#include "core/src/support/utf8.hpp"

#include <unicode/uchar.h>

#include <algorithm>
#include <array>
#include <initializer_list>
#include <utility>

namespace quorvane::core::text_edit::api {

namespace {

bool is_subset_tag(std::string_view name) {
    return name.size() > 6 && name.find('+') == 6 &&
           std::all_of(name.begin(), name.begin() + 6, [](char c) { return c >= 'A' && c <= 'Z'; });
}

std::string_view first_piece(std::string_view name) {
    std::size_t start = 0;
    while (start <= name.size()) {
        const std::size_t end = name.find_first_of("+,-", start);
        const std::string_view piece = name.substr(
            start, end == std::string_view::npos ? std::string_view::npos : end - start);
        if (!piece.empty()) {
            return piece;
        }
        if (end == std::string_view::npos) {
            break;
        }
        start = end + 1;
    }
    return name;
}

constexpr std::array<std::string_view, 9> style_words = {
    "bolditalic", "boldoblique", "italic", "oblique", "bold", "regular", "psmt", "mt", "ps"};

struct AliasRow {
    std::string_view key;
    std::initializer_list<std::string_view> aliases;
};

const std::array<AliasRow, 8>& alias_rows() {
    static const std::array<AliasRow, 8> rows = {{
        {"helvetica", {"arial", "liberationsans", "arimo"}},
        {"arial", {"helvetica", "liberationsans", "arimo"}},
        {"times", {"timesnewroman", "liberationserif", "tinos"}},
        {"timesnewroman", {"times", "liberationserif", "tinos"}},
        {"courier", {"couriernew", "liberationmono", "cousine"}},
        {"couriernew", {"courier", "liberationmono", "cousine"}},
        {"calibri", {"carlito"}},
        {"cambria", {"caladea"}},
    }};
    return rows;
}

std::u32string trimmed(std::u32string text) {
    auto blank = [](char32_t c) {
        return u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_WHITE_SPACE) != 0;
    };
    while (!text.empty() && blank(text.back())) {
        text.pop_back();
    }
    std::size_t start = 0;
    while (start < text.size() && blank(text[start])) {
        ++start;
    }
    return text.substr(start);
}

bool is_upper(char32_t c) {
    return u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_UPPERCASE) != 0;
}

bool is_lower(char32_t c) {
    return u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_LOWERCASE) != 0;
}

} // namespace

std::string normalize_pdf_font_name(std::string_view name) {
    const std::string_view stripped = is_subset_tag(name) ? name.substr(7) : name;
    const std::string_view cut = stripped.substr(0, stripped.find_first_of(",-"));
    std::string trimmed_name;
    for (const char32_t c : trimmed(support::decode_utf8(cut))) {
        support::append_utf8(trimmed_name, c);
    }
    // The suffix rules count bytes.
    if (trimmed_name.size() > 6 && trimmed_name.ends_with("PSMT")) {
        trimmed_name.resize(trimmed_name.size() - 4);
    }
    if (trimmed_name.size() > 4 && trimmed_name.ends_with("MT")) {
        trimmed_name.resize(trimmed_name.size() - 2);
    }
    if (trimmed_name.size() > 4 && trimmed_name.ends_with("PS")) {
        trimmed_name.resize(trimmed_name.size() - 2);
    }
    const std::u32string base = support::decode_utf8(trimmed_name);
    std::u32string words;
    for (std::size_t i = 0; i < base.size(); ++i) {
        const char32_t c = base[i] == U'_' ? U' ' : base[i];
        if (i > 0 && is_upper(base[i])) {
            const char32_t previous = base[i - 1];
            const bool next_lower = i + 1 < base.size() && is_lower(base[i + 1]);
            if (is_lower(previous) || (is_upper(previous) && next_lower)) {
                words += U' ';
            }
        }
        words += c;
    }
    words = trimmed(std::move(words));
    if (words.empty()) {
        return std::string(stripped);
    }
    std::string out;
    for (const char32_t c : words) {
        support::append_utf8(out, c);
    }
    return out;
}

std::string parse_style_words_from_font_name(std::string_view name) {
    std::string key(first_piece(name));
    for (char& c : key) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    bool changed = true;
    while (changed) {
        changed = false;
        for (const std::string_view word : style_words) {
            if (key.size() > word.size() && key.ends_with(word)) {
                key.resize(key.size() - word.size());
                changed = true;
            }
        }
    }
    return key;
}

std::string split_font_name_family_style(std::string_view name) {
    if (is_subset_tag(name)) {
        name.remove_prefix(7);
    }
    std::string joined;
    joined.reserve(name.size());
    for (const char c : name) {
        if (c != ' ' && c != '_') {
            joined += c;
        }
    }
    return parse_style_words_from_font_name(joined);
}

std::vector<std::string> fallback_family_candidates(std::string_view name) {
    std::vector<std::string> candidates{split_font_name_family_style(name)};
    for (const AliasRow& row : alias_rows()) {
        if (row.key == candidates.front()) {
            for (const std::string_view alias : row.aliases) {
                candidates.emplace_back(alias);
            }
            break;
        }
    }
    return candidates;
}

} // namespace quorvane::core::text_edit::api
