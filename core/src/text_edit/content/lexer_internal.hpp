// Internals shared by the files of the content lexer: the cursor over the
// lexer's data and the element reader of containers. The character classes
// and the readers of strings and names are those of core/src/pdf/syntax.hpp.
#pragma once

#include "core/src/pdf/syntax.hpp"
#include "core/src/text_edit/content/lexer.hpp"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvane::core::text_edit::content {

// Access to the lexer's private state for the lexer's own files.
struct LexerAccess {
    static std::size_t& pos(ContentLexer& lexer) { return lexer.pos_; }
    static std::vector<bool>& dead_walks(ContentLexer& lexer) { return lexer.dead_walks_; }
    static std::vector<unsigned char>& scratch(ContentLexer& lexer) {
        return lexer.inflate_scratch_;
    }
};

namespace lexer_detail {

inline bool is_white(char c) {
    return pdf::is_pdf_whitespace(c);
}
inline bool is_regular(char c) {
    return pdf::is_pdf_regular(c);
}

// Containers nest at most this deep; deeper opening delimiters are dropped.
inline constexpr int max_depth = 32;
// Bytes after "EI" that the plausibility check of the EI search looks at.
inline constexpr std::size_t ei_window = 64;
inline constexpr std::size_t inflate_chunk = 64 * 1024;

struct Cursor {
    std::string_view data;
    std::size_t& pos;

    [[nodiscard]] bool at_end() const { return pos >= data.size(); }
    [[nodiscard]] char current() const { return data[pos]; }
    [[nodiscard]] bool next_is(char c) const { return pos + 1 < data.size() && data[pos + 1] == c; }

    void skip_white_and_comments() { pos = pdf::skip_pdf_whitespace(data, pos); }

    [[nodiscard]] std::string_view regular_run() const {
        return data.substr(pos, pdf::regular_run_end(data, pos) - pos);
    }
};

inline Cursor cursor_of(ContentLexer& lexer) {
    return Cursor{lexer.data(), LexerAccess::pos(lexer)};
}

enum class ElementKind : std::uint8_t { End, Close, Marker, Keyword, Value };

struct Element {
    ElementKind kind = ElementKind::End;
    ContentToken value{};
};

// One element of a container. `closing` is ']' for arrays, '>' for
// dictionaries (meaning ">>"), 0 for inline-image dictionaries. A keyword is
// reported without being consumed. Containers met are read whole.
Element read_element(Cursor& cursor, char closing, int depth);

// The key/value rule of dictionaries: a Name becomes the pending key (any
// other value without a key is dropped); a pending key takes the next value.
void enter_dictionary_value(
    ContentDictionary& dictionary, std::optional<std::string>& pending_key, ContentToken value);

} // namespace lexer_detail
} // namespace quorvane::core::text_edit::content
