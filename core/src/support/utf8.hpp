// UTF-8 and UTF-16 conversions shared by every module. Invalid input is read
// the lossy way: each maximal ill-formed subsequence (the longest start of a
// well-formed sequence, or one byte) becomes one U+FFFD, the substitution the
// Unicode standard recommends and ICU and most languages' lossy decoders use.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quorvane::core::support {

inline constexpr char32_t replacement_character = 0xFFFD;

// One character read at a byte position of UTF-8 text.
struct Utf8Char {
    char32_t code_point = replacement_character;
    // Bytes taken: the character's length when `valid`, otherwise the length
    // of the maximal ill-formed subsequence (at least 1) that U+FFFD replaces.
    std::size_t length = 1;
    bool valid = false;
    // Ill-formed only because the text ends inside a well-formed start.
    bool truncated = false;
};

// The character at `pos` (which must be inside `text`).
[[nodiscard]] Utf8Char decode_utf8_at(std::string_view text, std::size_t pos) noexcept;

// The character at `pos`, moving `pos` past it; U+FFFD for an ill-formed
// subsequence.
[[nodiscard]] char32_t next_code_point(std::string_view text, std::size_t& pos) noexcept;

// Every character of `text`, ill-formed subsequences as U+FFFD.
[[nodiscard]] std::u32string decode_utf8(std::string_view text);

// `bytes` as valid UTF-8, ill-formed subsequences replaced by U+FFFD.
[[nodiscard]] std::string utf8_lossy(std::string_view bytes);

// The length of the longest start of `bytes` that is valid UTF-8.
[[nodiscard]] std::size_t valid_utf8_prefix_length(std::string_view bytes) noexcept;

[[nodiscard]] inline bool is_valid_utf8(std::string_view bytes) noexcept {
    return valid_utf8_prefix_length(bytes) == bytes.size();
}

// `c` as UTF-8; a surrogate or a value above U+10FFFF is written as U+FFFD.
void append_utf8(std::string& out, char32_t c);

[[nodiscard]] std::string to_utf8(std::u32string_view text);

// `c` as big-endian UTF-16 bytes (a surrogate pair above U+FFFF).
void append_utf16be(std::string& out, char32_t c);

// UTF-16 code units as UTF-8: a surrogate pair gives its character, an
// unpaired surrogate U+FFFD.
[[nodiscard]] std::string utf16_to_utf8(std::u16string_view units);

// UTF-16 code units stored as bytes, two a unit, in big- or little-endian
// order; a trailing odd byte is ignored.
[[nodiscard]] std::u16string utf16be_units(std::string_view bytes);
[[nodiscard]] std::u16string utf16le_units(const std::uint8_t* bytes, std::size_t size);

// The characters of the Unicode White_Space property: tab to carriage
// return, space, U+0085, U+00A0, U+1680, U+2000 to U+200A, U+2028, U+2029,
// U+202F, U+205F and U+3000.
[[nodiscard]] constexpr bool is_unicode_white_space(char32_t c) noexcept {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F ||
           c == 0x205F || c == 0x3000;
}

// `text` without the White_Space characters at both ends (ill-formed bytes
// are kept as they are: they are not white space).
[[nodiscard]] std::string_view trim_unicode_white_space(std::string_view text) noexcept;

} // namespace quorvane::core::support
