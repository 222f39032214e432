// Text and byte answers in the shapes the C interface uses.
#include "platform/pdfium/src/adapter.hpp"

#include <cstring>

namespace quorvane::platform::pdfium {

namespace {

// Decodes one UTF-8 sequence at `i`; malformed input gives U+FFFD and
// advances by one byte.
char32_t next_code_point(std::string_view s, std::size_t& i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char lead = byte(i);
    if (lead < 0x80) {
        ++i;
        return lead;
    }
    int extra = 0;
    char32_t cp = 0;
    char32_t min = 0;
    if ((lead & 0xE0) == 0xC0) {
        extra = 1, cp = lead & 0x1F, min = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2, cp = lead & 0x0F, min = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3, cp = lead & 0x07, min = 0x10000;
    } else {
        ++i;
        return 0xFFFD;
    }
    if (s.size() - i <= static_cast<std::size_t>(extra)) { // truncated sequence
        ++i;
        return 0xFFFD;
    }
    for (int k = 1; k <= extra; ++k) {
        const unsigned char c = byte(i + static_cast<std::size_t>(k));
        if ((c & 0xC0) != 0x80) {
            ++i;
            return 0xFFFD;
        }
        cp = (cp << 6) | (c & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++i;
        return 0xFFFD;
    }
    i += static_cast<std::size_t>(extra) + 1;
    return cp;
}

void push_unit(std::vector<std::uint8_t>& out, char32_t unit) {
    out.push_back(static_cast<std::uint8_t>(unit & 0xFF));
    out.push_back(static_cast<std::uint8_t>((unit >> 8) & 0xFF));
}

} // namespace

std::vector<std::uint8_t> utf16le_with_terminator(std::string_view utf8) {
    std::vector<std::uint8_t> out;
    out.reserve(utf8.size() * 2 + 2);
    std::size_t i = 0;
    while (i < utf8.size()) {
        const char32_t cp = next_code_point(utf8, i);
        if (cp >= 0x10000) {
            const char32_t v = cp - 0x10000;
            push_unit(out, 0xD800 + (v >> 10));
            push_unit(out, 0xDC00 + (v & 0x3FF));
        } else {
            push_unit(out, cp);
        }
    }
    push_unit(out, 0);
    return out;
}

unsigned long
answer_bytes(const std::vector<std::uint8_t>& bytes, void* buffer, unsigned long length) {
    if (buffer != nullptr && length >= bytes.size()) {
        std::memcpy(buffer, bytes.data(), bytes.size());
    }
    return static_cast<unsigned long>(bytes.size());
}

} // namespace quorvane::platform::pdfium
