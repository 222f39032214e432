#include "core/src/support/utf8.hpp"

namespace quorvane::core::support {

namespace {

constexpr bool is_continuation(unsigned char byte) {
    return (byte & 0xC0U) == 0x80U;
}

constexpr bool is_surrogate(char32_t c) {
    return c >= 0xD800 && c <= 0xDFFF;
}

} // namespace

Utf8Char decode_utf8_at(std::string_view text, std::size_t pos) noexcept {
    const auto lead = static_cast<unsigned char>(text[pos]);
    if (lead < 0x80U) {
        return {.code_point = lead, .length = 1, .valid = true};
    }
    std::size_t length = 0;
    char32_t code_point = 0;
    unsigned char low = 0x80U; // allowed range of the second byte
    unsigned char high = 0xBFU;
    if (lead >= 0xC2U && lead <= 0xDFU) {
        length = 2;
        code_point = lead & 0x1FU;
    } else if (lead >= 0xE0U && lead <= 0xEFU) {
        length = 3;
        code_point = lead & 0x0FU;
        if (lead == 0xE0U) {
            low = 0xA0U; // no overlong forms
        } else if (lead == 0xEDU) {
            high = 0x9FU; // no surrogates
        }
    } else if (lead >= 0xF0U && lead <= 0xF4U) {
        length = 4;
        code_point = lead & 0x07U;
        if (lead == 0xF0U) {
            low = 0x90U;
        } else if (lead == 0xF4U) {
            high = 0x8FU; // nothing above U+10FFFF
        }
    } else {
        return {};
    }
    for (std::size_t i = 1; i < length; ++i) {
        if (pos + i >= text.size()) {
            return {.length = i, .truncated = true};
        }
        const auto byte = static_cast<unsigned char>(text[pos + i]);
        if (i == 1 ? (byte < low || byte > high) : !is_continuation(byte)) {
            return {.length = i};
        }
        code_point = (code_point << 6U) | (byte & 0x3FU);
    }
    return {.code_point = code_point, .length = length, .valid = true};
}

char32_t next_code_point(std::string_view text, std::size_t& pos) noexcept {
    const Utf8Char c = decode_utf8_at(text, pos);
    pos += c.length;
    return c.valid ? c.code_point : replacement_character;
}

std::u32string decode_utf8(std::string_view text) {
    std::u32string out;
    out.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();) {
        out.push_back(next_code_point(text, pos));
    }
    return out;
}

std::string utf8_lossy(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (std::size_t pos = 0; pos < bytes.size();) {
        const Utf8Char c = decode_utf8_at(bytes, pos);
        if (c.valid) {
            out.append(bytes.substr(pos, c.length));
        } else {
            append_utf8(out, replacement_character);
        }
        pos += c.length;
    }
    return out;
}

std::size_t valid_utf8_prefix_length(std::string_view bytes) noexcept {
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        if (static_cast<unsigned char>(bytes[pos]) < 0x80U) {
            ++pos; // the common case, without the call
            continue;
        }
        const Utf8Char c = decode_utf8_at(bytes, pos);
        if (!c.valid) {
            break;
        }
        pos += c.length;
    }
    return pos;
}

void append_utf8(std::string& out, char32_t c) {
    if (c > 0x10FFFF || is_surrogate(c)) {
        c = replacement_character;
    }
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0U | (c >> 6U)));
        out.push_back(static_cast<char>(0x80U | (c & 0x3FU)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0U | (c >> 12U)));
        out.push_back(static_cast<char>(0x80U | ((c >> 6U) & 0x3FU)));
        out.push_back(static_cast<char>(0x80U | (c & 0x3FU)));
    } else {
        out.push_back(static_cast<char>(0xF0U | (c >> 18U)));
        out.push_back(static_cast<char>(0x80U | ((c >> 12U) & 0x3FU)));
        out.push_back(static_cast<char>(0x80U | ((c >> 6U) & 0x3FU)));
        out.push_back(static_cast<char>(0x80U | (c & 0x3FU)));
    }
}

std::string to_utf8(std::u32string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char32_t c : text) {
        append_utf8(out, c);
    }
    return out;
}

void append_utf16be(std::string& out, char32_t c) {
    const auto unit = [&](char32_t u) {
        out.push_back(static_cast<char>((u >> 8U) & 0xFFU));
        out.push_back(static_cast<char>(u & 0xFFU));
    };
    if (c >= 0x10000) {
        c -= 0x10000;
        unit(0xD800 + (c >> 10U));
        unit(0xDC00 + (c & 0x3FFU));
    } else {
        unit(c);
    }
}

std::string utf16_to_utf8(std::u16string_view units) {
    std::string out;
    out.reserve(units.size());
    for (std::size_t i = 0; i < units.size(); ++i) {
        const char32_t unit = units[i];
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
            units[i + 1] <= 0xDFFF) {
            append_utf8(out, 0x10000 + ((unit - 0xD800) << 10U) + (units[i + 1] - 0xDC00U));
            ++i;
        } else {
            append_utf8(out, unit); // an unpaired surrogate becomes U+FFFD there
        }
    }
    return out;
}

std::u16string utf16be_units(std::string_view bytes) {
    std::u16string units;
    units.reserve(bytes.size() / 2);
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        units.push_back(static_cast<char16_t>(
            (static_cast<unsigned char>(bytes[i]) << 8U) |
            static_cast<unsigned char>(bytes[i + 1])));
    }
    return units;
}

std::u16string utf16le_units(const std::uint8_t* bytes, std::size_t size) {
    std::u16string units;
    units.reserve(size / 2);
    for (std::size_t i = 0; i + 1 < size; i += 2) {
        units.push_back(static_cast<char16_t>(bytes[i] | (bytes[i + 1] << 8U)));
    }
    return units;
}

std::string_view trim_unicode_white_space(std::string_view text) noexcept {
    std::size_t start = 0;
    while (start < text.size()) {
        const Utf8Char c = decode_utf8_at(text, start);
        if (!c.valid || !is_unicode_white_space(c.code_point)) {
            break;
        }
        start += c.length;
    }
    std::size_t end = start;
    for (std::size_t at = start; at < text.size();) {
        const Utf8Char c = decode_utf8_at(text, at);
        at += c.length;
        if (!c.valid || !is_unicode_white_space(c.code_point)) {
            end = at;
        }
    }
    return text.substr(start, end - start);
}

} // namespace quorvane::core::support
