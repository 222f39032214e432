#include "core/src/text/search_text.hpp"

#include "core/src/support/utf8.hpp"

#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <algorithm>

namespace quorvane::core::text {

namespace {

bool is_search_space(char32_t c) {
    if (c < 0x80) {
        // The white space of ASCII: tab, line feed, vertical tab, form feed,
        // carriage return and space.
        return (c >= 0x09 && c <= 0x0D) || c == U' ';
    }
    return u_isUWhiteSpace(static_cast<UChar32>(c));
}

const icu::Normalizer2* canonical_decomposition() {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* nfd = icu::Normalizer2::getNFDInstance(status);
    return U_SUCCESS(status) ? nfd : nullptr;
}

void push_letter(char32_t c, std::uint32_t flags, std::u32string& out) {
    if ((flags & fold_match_accents) == 0 && (U_GET_GC_MASK(static_cast<UChar32>(c)) & U_GC_MN_MASK) != 0) {
        return;
    }
    if ((flags & fold_match_case) == 0) {
        c = static_cast<char32_t>(u_tolower(static_cast<UChar32>(c)));
    }
    out.push_back(c);
}

bool push_ligature(char32_t c, std::uint32_t flags, std::u32string& out) {
    const char32_t* expansion = nullptr;
    switch (c) {
    case U'Æ': expansion = U"AE"; break;
    case U'æ': expansion = U"ae"; break;
    case U'Œ': expansion = U"OE"; break;
    case U'œ': expansion = U"oe"; break;
    case U'ß': expansion = U"ss"; break;
    default: return false;
    }
    for (; *expansion != 0; ++expansion) {
        push_letter(*expansion, flags, out);
    }
    return true;
}

bool is_combining_mark(char32_t c) {
    return (U_GET_GC_MASK(static_cast<UChar32>(c)) & U_GC_MN_MASK) != 0;
}

bool is_word_char(char32_t c) {
    return c == U'_' || u_isalnum(static_cast<UChar32>(c));
}

// The page in search form, with the character each folded character came from.
struct FoldedPage {
    std::u32string folded{};
    std::vector<std::uint64_t> origin{};
};

void push_page_space(FoldedPage& page, std::uint64_t index) {
    if (!page.folded.empty() && page.folded.back() != U' ') {
        page.folded.push_back(U' ');
        page.origin.push_back(index);
    }
}

FoldedPage fold_page(const PageText& text, std::uint32_t flags) {
    FoldedPage page;
    page.folded.reserve(text.chars.size());
    page.origin.reserve(text.chars.size());
    bool have_previous = false;
    std::uint64_t previous_line = 0;
    for (std::uint64_t i = 0; i < text.chars.size(); ++i) {
        const PageTextChar& c = text.chars[i];
        if (c.hidden) {
            continue;
        }
        if (have_previous && c.line != previous_line) {
            push_page_space(page, i);
        }
        have_previous = true;
        previous_line = c.line;
        if (is_search_space(c.code_point)) {
            push_page_space(page, i);
            continue;
        }
        if (c.code_point == 0xAD) {
            continue;
        }
        push_search_folded_char(c.code_point == 0x02 ? U'-' : c.code_point, flags, page.folded);
        while (page.origin.size() < page.folded.size()) {
            page.origin.push_back(i);
        }
    }
    return page;
}

} // namespace

std::uint32_t fold_flags(const SearchOptions& options) noexcept {
    return (options.match_case != 0 ? fold_match_case : 0u) |
           (options.match_accents != 0 ? fold_match_accents : 0u) |
           (options.whole_words != 0 ? fold_whole_words : 0u);
}

std::u32string fold_text_for_search(std::string_view text, std::uint32_t flags) {
    std::u32string out;
    std::size_t pos = 0;
    while (pos < text.size()) {
        push_search_folded_char(support::next_code_point(text, pos), flags, out);
    }
    return out;
}

void push_search_folded_char(char32_t c, std::uint32_t flags, std::u32string& out) {
    if (c < 0x80) {
        if ((flags & fold_match_case) == 0 && c >= U'A' && c <= U'Z') {
            c += U'a' - U'A';
        }
        out.push_back(c);
        return;
    }
    if (push_ligature(c, flags, out)) {
        return;
    }
    static const icu::Normalizer2* const nfd = canonical_decomposition();
    icu::UnicodeString decomposition;
    if (nfd == nullptr || !nfd->getDecomposition(static_cast<UChar32>(c), decomposition)) {
        push_letter(c, flags, out);
        return;
    }
    for (std::int32_t i = 0; i < decomposition.length();) {
        const UChar32 part = decomposition.char32At(i);
        i += U16_LENGTH(part);
        if (!push_ligature(static_cast<char32_t>(part), flags, out)) {
            push_letter(static_cast<char32_t>(part), flags, out);
        }
    }
}

FoldedQuery search_fold_text(const std::string& text, const SearchOptions& options) {
    FoldedQuery query;
    query.text = text;
    query.options = options;
    const std::uint32_t flags = fold_flags(options);
    std::size_t pos = 0;
    bool in_space = false;
    while (pos < text.size()) {
        const char32_t c = support::next_code_point(text, pos);
        if (is_search_space(c)) {
            if (!in_space) {
                query.folded.push_back(U' ');
            }
            in_space = true;
            continue;
        }
        in_space = false;
        if (c != 0xAD) {
            push_search_folded_char(c, flags, query.folded);
        }
    }
    return query;
}

std::vector<CharRange> find_text_matches_in_page(const PageText& text, const FoldedQuery& query) {
    std::vector<CharRange> matches;
    const std::u32string& needle = query.folded;
    if (needle.empty() || text.chars.empty()) {
        return matches;
    }
    const FoldedPage page = fold_page(text, fold_flags(query.options));
    const std::u32string& hay = page.folded;
    const bool whole = query.options.whole_words != 0;
    std::size_t from = 0;
    while (from + needle.size() <= hay.size()) {
        const std::size_t at = hay.find(needle, from);
        if (at == std::u32string::npos) {
            break;
        }
        const std::size_t stop = at + needle.size();
        const bool bounded = !whole || ((at == 0 || !is_word_char(hay[at - 1])) &&
                                        (stop == hay.size() || !is_word_char(hay[stop])));
        // With accents kept, "e" must not match the letter of an "e" + acute.
        const bool split_letter = stop < hay.size() && is_combining_mark(hay[stop]);
        if (!bounded || split_letter) {
            from = at + 1;
            continue;
        }
        matches.push_back({page.origin[at], page.origin[stop - 1] + 1});
        from = stop;
    }
    return matches;
}

Snippet search_snippet(const PageText& text, CharRange range, std::uint64_t before, std::uint64_t after) {
    const std::uint64_t count = text.chars.size();
    const std::uint64_t start = std::min(range.start, count);
    const std::uint64_t end = std::clamp(range.end, start, count);
    const auto append = [&](std::string& out, std::uint64_t from, std::uint64_t to) {
        for (std::uint64_t i = from; i < to; ++i) {
            const PageTextChar& c = text.chars[i];
            if (c.hidden) {
                continue;
            }
            const char32_t cp = c.code_point;
            if (is_search_space(cp) || cp < 0x20) {
                if (!out.empty() && out.back() != ' ') {
                    out.push_back(' ');
                }
            } else if (cp < 0xFFFD || cp > 0xFFFF) {
                support::append_utf8(out, cp);
            }
        }
    };
    Snippet snippet;
    append(snippet.text, start - std::min(start, before), start);
    snippet.highlight_start = snippet.text.size();
    append(snippet.text, start, end);
    snippet.highlight_end = snippet.text.size();
    append(snippet.text, end, std::min(count, end + after));
    return snippet;
}

} // namespace quorvane::core::text
