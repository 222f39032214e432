// ASCII85Decode and ASCIIHexDecode (ISO 32000-2, 7.4.2 and 7.4.3).
#include "core/src/pdf/filter_output.hpp"
#include "core/src/pdf/filters.hpp"
#include "core/src/pdf/syntax.hpp"

#include <cstdint>

namespace quorvane::core::pdf {
namespace {

// Writes the first `count` bytes of a decoded group, most significant first.
bool put_group(std::uint32_t value, int count, FilterOutput& out) {
    for (int i = 0; i < count; ++i) {
        if (!out.put(static_cast<std::uint8_t>(value >> (24 - 8 * i)))) {
            return false;
        }
    }
    return true;
}

} // namespace

std::expected<std::string, ObjectError> ascii85_decode(std::string_view input, std::size_t cap) {
    FilterOutput out(cap, input.size());
    std::size_t pos = 0;
    // Some writers keep the "<~" opening of the PostScript form; skip it.
    while (pos < input.size() && is_pdf_whitespace(input[pos])) {
        ++pos;
    }
    if (input.substr(pos, 2) == "<~") {
        pos += 2;
    }
    std::uint64_t group = 0;
    int digits = 0;
    for (; pos < input.size(); ++pos) {
        const char c = input[pos];
        if (is_pdf_whitespace(c)) {
            continue;
        }
        if (c == '~') {
            // "~>" ends the data; a lone '~' at the very end is accepted too.
            if (pos + 1 < input.size() && input[pos + 1] != '>') {
                return std::unexpected(ObjectError::decompress("invalid ASCII85 end marker"));
            }
            break;
        }
        if (c == 'z') {
            if (digits != 0) {
                return std::unexpected(ObjectError::decompress("'z' inside an ASCII85 group"));
            }
            if (!out.repeat(0, 4)) {
                return std::unexpected(out.limit_error());
            }
            continue;
        }
        if (c < '!' || c > 'u') {
            return std::unexpected(ObjectError::decompress("invalid ASCII85 character"));
        }
        group = group * 85 + static_cast<std::uint64_t>(c - '!');
        if (++digits == 5) {
            if (group > UINT32_MAX) {
                return std::unexpected(ObjectError::decompress("ASCII85 group out of range"));
            }
            if (!put_group(static_cast<std::uint32_t>(group), 4, out)) {
                return std::unexpected(out.limit_error());
            }
            group = 0;
            digits = 0;
        }
    }
    if (digits == 1) {
        return std::unexpected(ObjectError::decompress("incomplete ASCII85 group"));
    }
    if (digits > 1) {
        // A final group of n digits stands for n - 1 bytes: pad with 'u'.
        for (int i = digits; i < 5; ++i) {
            group = group * 85 + 84;
        }
        if (group > UINT32_MAX) {
            return std::unexpected(ObjectError::decompress("ASCII85 group out of range"));
        }
        if (!put_group(static_cast<std::uint32_t>(group), digits - 1, out)) {
            return std::unexpected(out.limit_error());
        }
    }
    return out.take();
}

std::expected<std::string, ObjectError> ascii_hex_decode(std::string_view input, std::size_t cap) {
    FilterOutput out(cap, input.size() / 2 + 1);
    int high = -1;
    for (const char c : input) {
        if (c == '>') {
            break;
        }
        if (is_pdf_whitespace(c)) {
            continue;
        }
        const int value = hex_digit_value(c);
        if (value < 0) {
            return std::unexpected(ObjectError::decompress("invalid hexadecimal digit"));
        }
        if (high < 0) {
            high = value;
            continue;
        }
        if (!out.put(static_cast<std::uint8_t>(high * 16 + value))) {
            return std::unexpected(out.limit_error());
        }
        high = -1;
    }
    // An odd digit count: the last digit is followed by an implied 0.
    if (high >= 0 && !out.put(static_cast<std::uint8_t>(high * 16))) {
        return std::unexpected(out.limit_error());
    }
    return out.take();
}

} // namespace quorvane::core::pdf
