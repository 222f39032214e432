// The lexical pieces of PDF syntax (ISO 32000-2, 7.2 and 7.3) shared by every
// reader of it: the object lexer, the object-text reader of form data, the
// content-stream lexer and the raw scanners of damaged files. Each reader
// keeps its own grammar (what a token is, what an error is) and builds it from
// these: character classes, white space and comments, names with #xx escapes,
// literal strings with escapes and nesting, hexadecimal strings and the text
// form of numbers.
//
// Every reader takes the bytes and a start position and never reads outside
// the bytes; every loop is bounded by their size.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace quorvane::core::pdf {

namespace syntax_detail {

enum CharClass : std::uint8_t { Regular = 0, White = 1, Delimiter = 2 };

constexpr std::array<std::uint8_t, 256> make_char_classes() {
    std::array<std::uint8_t, 256> classes{};
    for (const std::size_t c : {0x00U, 0x09U, 0x0AU, 0x0CU, 0x0DU, 0x20U}) {
        classes[c] = White;
    }
    for (const char c : {'%', '(', ')', '/', '<', '>', '[', ']', '{', '}'}) {
        classes[static_cast<unsigned char>(c)] = Delimiter;
    }
    return classes;
}

inline constexpr std::array<std::uint8_t, 256> char_classes = make_char_classes();

} // namespace syntax_detail

// ISO 32000-2 Table 1: NUL, TAB, LF, FF, CR, SPACE.
[[nodiscard]] constexpr bool is_pdf_whitespace(std::uint8_t c) noexcept {
    return syntax_detail::char_classes[c] == syntax_detail::White;
}

// ISO 32000-2 Table 2: ( ) < > [ ] { } / %.
[[nodiscard]] constexpr bool is_pdf_delimiter(std::uint8_t c) noexcept {
    return syntax_detail::char_classes[c] == syntax_detail::Delimiter;
}

[[nodiscard]] constexpr bool is_pdf_regular(std::uint8_t c) noexcept {
    return syntax_detail::char_classes[c] == syntax_detail::Regular;
}

// The same three classes for text held as chars.
[[nodiscard]] constexpr bool is_pdf_whitespace(char c) noexcept {
    return is_pdf_whitespace(static_cast<std::uint8_t>(c));
}
[[nodiscard]] constexpr bool is_pdf_delimiter(char c) noexcept {
    return is_pdf_delimiter(static_cast<std::uint8_t>(c));
}
[[nodiscard]] constexpr bool is_pdf_regular(char c) noexcept {
    return is_pdf_regular(static_cast<std::uint8_t>(c));
}

[[nodiscard]] constexpr bool is_pdf_digit(char c) noexcept {
    return c >= '0' && c <= '9';
}

// The value of a hexadecimal digit (either case), or -1.
[[nodiscard]] constexpr int hex_digit_value(char c) noexcept {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// Raw bytes seen as text, without a copy.
[[nodiscard]] inline std::string_view as_text(std::span<const std::uint8_t> bytes) noexcept {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// The first position at or after `pos` that is neither white space (as
// `is_white` tells) nor inside a comment. A comment runs from '%' up to the
// next LF or CR, which is left to be skipped as white space.
template <class IsWhite>
[[nodiscard]] std::size_t
skip_pdf_whitespace(std::string_view text, std::size_t pos, IsWhite is_white) noexcept {
    while (pos < text.size()) {
        const char c = text[pos];
        if (is_white(c)) {
            ++pos;
        } else if (c == '%') {
            while (pos < text.size() && text[pos] != '\n' && text[pos] != '\r') {
                ++pos;
            }
        } else {
            break;
        }
    }
    return pos;
}

[[nodiscard]] inline std::size_t
skip_pdf_whitespace(std::string_view text, std::size_t pos) noexcept {
    return skip_pdf_whitespace(text, pos, [](char c) { return is_pdf_whitespace(c); });
}

// The end of the run of regular bytes that starts at `pos`.
[[nodiscard]] std::size_t regular_run_end(std::string_view text, std::size_t pos) noexcept;

// The end of the run of digits, signs and points that starts at `pos`.
[[nodiscard]] std::size_t numeric_run_end(std::string_view text, std::size_t pos) noexcept;

// The text form of a number: an optional sign, then digits with at most one
// point and at least one digit ("12", "-.5", "+3.").
[[nodiscard]] bool is_pdf_number_text(std::string_view text) noexcept;

// A string or name read from the text: its decoded bytes and the position
// after it.
struct ReadBytes {
    std::string bytes{};
    std::size_t end = 0;
    // Strings: the closing delimiter was found before the end of the text.
    bool closed = false;
    // Hexadecimal strings: the position of the first byte that is neither a
    // digit nor white space, or npos.
    std::size_t bad_digit = std::string_view::npos;
};

// A name whose first byte after the solidus is at `pos`: the run of regular
// bytes, each '#' followed by two hexadecimal digits decoded to that byte (any
// other '#' stands for itself).
[[nodiscard]] ReadBytes read_pdf_name(std::string_view text, std::size_t pos);

enum class LineEnds : std::uint8_t {
    AsLineFeed, // an unescaped CR or CR LF in the string reads as one LF
    AsWritten,  // every unescaped byte is copied unchanged
};

// A literal string whose body begins at `pos` (after its '('): nested
// parentheses, the escapes \n \r \t \b \f \( \) \\, one to three octal digits
// (the byte of their value modulo 256), a backslash before an end of line as
// a continuation, and an unknown escape as the byte itself. Unclosed, it ends
// at the end of the text.
[[nodiscard]] ReadBytes
read_pdf_literal_string(std::string_view text, std::size_t pos, LineEnds line_ends);

enum class HexJunk : std::uint8_t {
    Stop, // the first byte that is not a digit or white space ends the read
    Skip, // such bytes are passed over
};

// A hexadecimal string whose body begins at `pos` (after its '<'): digits in
// pairs, white space ignored, an odd last digit padded with 0. With
// HexJunk::Stop, `bad_digit` tells where the read stopped and `end` is after
// that byte.
[[nodiscard]] ReadBytes read_pdf_hex_string(std::string_view text, std::size_t pos, HexJunk junk);

} // namespace quorvane::core::pdf
