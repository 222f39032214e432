#include "core/src/navigation/text_string_object.hpp"

#include <algorithm>

namespace quorvane::core::navigation {

namespace {

void push_unit(std::string& out, char32_t unit) {
    out.push_back(static_cast<char>((unit >> 8) & 0xFF));
    out.push_back(static_cast<char>(unit & 0xFF));
}

// One code point of UTF-8 at `at`, advancing it; U+FFFD for an invalid sequence.
char32_t next_code_point(std::string_view text, std::size_t& at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    std::size_t length = 0;
    char32_t c = 0;
    if (lead < 0x80) {
        ++at;
        return lead;
    }
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        c = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        c = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        c = lead & 0x07;
    } else {
        ++at;
        return 0xFFFD;
    }
    if (at + length > text.size()) {
        at = text.size();
        return 0xFFFD;
    }
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80) {
            at += i;
            return 0xFFFD;
        }
        c = (c << 6) | (byte(at + i) & 0x3F);
    }
    at += length;
    constexpr char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (c < smallest[length] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
        return 0xFFFD;
    }
    return c;
}

} // namespace

std::string utf16be_text_string(std::string_view utf8) {
    std::string out("\xFE\xFF", 2);
    for (std::size_t at = 0; at < utf8.size();) {
        const char32_t c = next_code_point(utf8, at);
        if (c >= 0x10000) {
            const char32_t v = c - 0x10000;
            push_unit(out, 0xD800 + (v >> 10));
            push_unit(out, 0xDC00 + (v & 0x3FF));
        } else {
            push_unit(out, c);
        }
    }
    return out;
}

pdf::String pdf_text_string_object(std::string_view utf8) {
    const bool printable = std::ranges::all_of(utf8, [](char c) {
        const auto b = static_cast<unsigned char>(c);
        return b >= 32 && b <= 126;
    });
    return pdf::String{
        printable ? std::string(utf8) : utf16be_text_string(utf8), pdf::StringFormat::Literal};
}

} // namespace quorvane::core::navigation
