// The small raw-byte scanners of the repairs done before the rendering
// engine sees a file. They follow the PDF lexical rules (ISO 32000-2, 7.2.2)
// of core/src/pdf/syntax.hpp with one addition: 0xFF counts as white space. They never parse
// objects, and every loop is bounded by the data's size.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace quorvane::core::xref_guard {

using Bytes = std::span<const std::uint8_t>;

// 0x00, 0x09, 0x0A, 0x0C, 0x0D, 0x20 and 0xFF.
bool is_white_space(std::uint8_t byte);
// % ( ) / < > [ ] { }
bool is_delimiter(std::uint8_t byte);

// The position of the first byte at or after `pos` that is neither white
// space nor inside a comment (from % to the next LF or CR).
std::size_t skip_white_space_and_comments(Bytes data, std::size_t pos);

struct Token {
    std::size_t start = 0;
    std::size_t end = 0; // one past the last byte
};

// The next token from `pos`: one delimiter byte, or a run of regular bytes;
// none at the end of the data.
std::optional<Token> next_pdf_token(Bytes data, std::size_t pos);

std::string_view token_text(Bytes data, Token token);

// Made only of 0-9 + - . (and not empty).
bool is_numeric_token(std::string_view token);
bool is_all_digits(std::string_view token);

// A numeric token's value read leniently as a 32-bit number: an optional
// sign, then digits up to the first byte that is not one ("12.5" reads 12);
// overflow saturates at 4,294,967,295 (at 0 for a negative number); a
// negative value is taken as the unsigned 32-bit number of the same bits.
std::uint32_t lenient_u32(std::string_view token);

// Decimal digits only, as an unsigned 32-bit number; none on overflow.
std::optional<std::uint32_t> parse_u32(std::string_view digits);

// Substring searches over the raw bytes.
std::size_t find_bytes(Bytes data, std::string_view needle, std::size_t from = 0);
std::size_t rfind_bytes(Bytes data, std::string_view needle);
bool contains_within(Bytes data, std::string_view needle);

constexpr std::size_t npos = static_cast<std::size_t>(-1);

} // namespace quorvane::core::xref_guard
