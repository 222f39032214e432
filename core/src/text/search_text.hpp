// Searching a page's text: the folded form that a query and the page are
// compared in, the occurrences of a query in a page, and the snippet that
// shows an occurrence in a results list.
#pragma once

#include "core/src/text/page_text.hpp"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quorvane::core::text {

// Bits of the folding flags: the three search options as bytes 0, 1 and 2.
inline constexpr std::uint32_t fold_match_case = 1u << 0;
inline constexpr std::uint32_t fold_match_accents = 1u << 8;
inline constexpr std::uint32_t fold_whole_words = 1u << 16;

// The three option bytes of a search, in this order.
struct SearchOptions {
    std::uint8_t match_case = 0;
    std::uint8_t match_accents = 0;
    std::uint8_t whole_words = 0;
    friend bool operator==(const SearchOptions&, const SearchOptions&) = default;
};

[[nodiscard]] std::uint32_t fold_flags(const SearchOptions& options) noexcept;

// Appends the search form of `c`: its canonical decomposition, with Æ æ Œ œ ß
// written AE ae OE oe ss; combining marks are dropped unless the flags match
// accents; letters are lower-cased unless they match case.
void push_search_folded_char(char32_t c, std::uint32_t flags, std::u32string& out);

// The search form of every character of `text`, in order (nothing else is
// changed: white space is folded like any character).
[[nodiscard]] std::u32string fold_text_for_search(std::string_view text, std::uint32_t flags);

// A query in its search form.
struct FoldedQuery {
    std::string text{};
    std::u32string folded{};
    SearchOptions options{};
};

// The search form of a text: runs of white space become one space, soft
// hyphens are dropped, every other character is folded.
[[nodiscard]] FoldedQuery search_fold_text(const std::string& text, const SearchOptions& options);

struct CharRange {
    std::uint64_t start = 0;
    std::uint64_t end = 0;
    friend bool operator==(const CharRange&, const CharRange&) = default;
};

// The character ranges [start, end) of the page where the folded query
// occurs, in page order, not overlapping. The page is folded like the query;
// a line change without a separator counts as a space and hidden characters
// are left out. With whole words, a match must not touch a letter, digit or
// "_" on either side.
[[nodiscard]] std::vector<CharRange> find_text_matches_in_page(const PageText& text, const FoldedQuery& query);

struct Snippet {
    std::string text{};
    std::uint64_t highlight_start = 0; // bytes within `text`
    std::uint64_t highlight_end = 0;
};

// Up to `before` characters before the range, the range and up to `after`
// characters after it, on one line (line breaks read as spaces).
[[nodiscard]] Snippet
search_snippet(const PageText& text, CharRange range, std::uint64_t before = 16, std::uint64_t after = 80);

} // namespace quorvane::core::text
