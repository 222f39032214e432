#include "core/src/pdf/text_string.hpp"

#include "core/src/support/utf8.hpp"

#include <array>
#include <vector>

namespace quorvane::core::pdf {

namespace {

using support::append_utf16be;
using support::append_utf8;
using support::decode_utf8;

constexpr char32_t replacement = 0xFFFD;

// PDFDocEncoding where it differs from ISO Latin-1: 0x18-0x1F and 0x7F-0xA0, 0xAD.
constexpr std::array<char32_t, 8> low_specials = {
    0x02D8, 0x02C7, 0x02C6, 0x02D9, 0x02DD, 0x02DB, 0x02DA, 0x02DC}; // 0x18-0x1F
constexpr std::array<char32_t, 34> high_specials = {
    replacement, // 0x7F
    0x2022, 0x2020, 0x2021, 0x2026, 0x2014, 0x2013, 0x0192, 0x2044, // 0x80-0x87
    0x2039, 0x203A, 0x2212, 0x2030, 0x201E, 0x201C, 0x201D, 0x2018, // 0x88-0x8F
    0x2019, 0x201A, 0x2122, 0xFB01, 0xFB02, 0x0141, 0x0152, 0x0160, // 0x90-0x97
    0x0178, 0x017D, 0x0131, 0x0142, 0x0153, 0x0161, 0x017E, replacement, // 0x98-0x9F
    0x20AC, // 0xA0
};

} // namespace

char32_t pdfdoc_to_unicode(std::uint8_t byte) noexcept {
    if (byte >= 0x18 && byte <= 0x1F) {
        return low_specials[byte - 0x18u];
    }
    if (byte >= 0x7F && byte <= 0xA0) {
        return high_specials[byte - 0x7Fu];
    }
    if (byte == 0xAD) {
        return replacement;
    }
    return byte;
}

std::optional<std::uint8_t> unicode_to_pdfdoc(char32_t c) noexcept {
    if (c < 0x18 || (c >= 0x20 && c < 0x7F) || (c >= 0xA1 && c <= 0xFF && c != 0xAD)) {
        return static_cast<std::uint8_t>(c);
    }
    for (std::size_t i = 0; i < low_specials.size(); ++i) {
        if (low_specials[i] == c) {
            return static_cast<std::uint8_t>(0x18 + i);
        }
    }
    for (std::size_t i = 0; i < high_specials.size(); ++i) {
        if (high_specials[i] == c && c != replacement) {
            return static_cast<std::uint8_t>(0x7F + i);
        }
    }
    return std::nullopt;
}

std::string decode_text_string(std::string_view bytes) {
    if (bytes.size() >= 2 && bytes[0] == '\xFE' && bytes[1] == '\xFF') {
        return support::utf16_to_utf8(support::utf16be_units(bytes.substr(2)));
    }
    if (bytes.size() >= 3 && bytes.substr(0, 3) == "\xEF\xBB\xBF") {
        return support::utf8_lossy(bytes.substr(3));
    }
    std::string out;
    out.reserve(bytes.size());
    for (const char b : bytes) {
        append_utf8(out, pdfdoc_to_unicode(static_cast<std::uint8_t>(b)));
    }
    return out;
}

std::optional<std::string> encode_pdfdoc(std::string_view utf8) {
    std::string out;
    for (const char32_t c : decode_utf8(utf8)) {
        const auto b = unicode_to_pdfdoc(c);
        if (!b) {
            return std::nullopt;
        }
        out.push_back(static_cast<char>(*b));
    }
    return out;
}

std::string encode_pdfdoc_lossy(std::string_view utf8) {
    std::string out;
    for (const char32_t c : decode_utf8(utf8)) {
        if (const auto b = unicode_to_pdfdoc(c)) {
            out.push_back(static_cast<char>(*b));
        }
    }
    return out;
}

std::string encode_text_string(std::string_view utf8) {
    if (auto doc = encode_pdfdoc(utf8)) {
        // Text that begins like a byte-order mark ("þÿ", "ï»¿") would read
        // back as Unicode: it goes to UTF-16 as well.
        const bool looks_marked = doc->starts_with("\xFE\xFF") || doc->starts_with("\xEF\xBB\xBF");
        if (!looks_marked) {
            return std::move(*doc);
        }
    }
    std::string out = "\xFE\xFF";
    for (const char32_t c : decode_utf8(utf8)) {
        append_utf16be(out, c);
    }
    return out;
}

} // namespace quorvane::core::pdf
