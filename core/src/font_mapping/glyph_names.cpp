#include "core/src/font_mapping/glyph_names.hpp"

#include "core/src/support/utf8.hpp"
#include "core/src/support/text_lines.hpp"

#include <charconv>
#include <vector>

namespace quorvane::core::font_mapping {

namespace {

std::string_view as_text(std::span<const std::uint8_t> bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

bool is_space(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f';
}

std::optional<std::uint32_t> parse_hex(std::string_view digits) {
    if (digits.empty() || digits.size() > 8) {
        return std::nullopt;
    }
    std::uint32_t value = 0;
    const auto [end, error] =
        std::from_chars(digits.data(), digits.data() + digits.size(), value, 16);
    if (error != std::errc() || end != digits.data() + digits.size()) {
        return std::nullopt;
    }
    return value;
}

std::optional<std::string> parse_codes(std::string_view codes) {
    std::string text;
    std::size_t i = 0;
    bool any = false;
    while (i < codes.size()) {
        while (i < codes.size() && is_space(codes[i])) {
            ++i;
        }
        if (i == codes.size()) {
            break;
        }
        std::size_t end = i;
        while (end < codes.size() && !is_space(codes[end])) {
            ++end;
        }
        std::string_view token = codes.substr(i, end - i);
        if (token.front() == '+') {
            token.remove_prefix(1);
        }
        const auto value = parse_hex(token);
        if (!value || !is_scalar_value(*value)) {
            return std::nullopt;
        }
        support::append_utf8(text, static_cast<char32_t>(*value));
        any = true;
        i = end;
    }
    if (!any) {
        return std::nullopt;
    }
    return text;
}

bool all_hex(std::string_view s) {
    for (const char c : s) {
        const bool hex = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
        if (!hex) {
            return false;
        }
    }
    return true;
}

std::optional<std::string> component_text(std::string_view component, bool use_dingbats) {
    if (component.empty()) {
        return std::nullopt;
    }
    const GlyphNameLists& lists = glyph_name_lists();
    const std::string key(component);
    if (use_dingbats) {
        if (const auto found = lists.dingbats.find(key); found != lists.dingbats.end()) {
            return found->second;
        }
    }
    if (const auto found = lists.adobe.find(key); found != lists.adobe.end()) {
        return found->second;
    }
    if (component.size() >= 7 && component.starts_with("uni") && (component.size() - 3) % 4 == 0 &&
        all_hex(component.substr(3))) {
        std::string text;
        for (std::size_t i = 3; i < component.size(); i += 4) {
            const std::uint32_t cp = *parse_hex(component.substr(i, 4));
            if (cp >= 0xD800 && cp <= 0xDFFF) {
                return std::nullopt;
            }
            support::append_utf8(text, static_cast<char32_t>(cp));
        }
        return text;
    }
    if (component.size() >= 5 && component.size() <= 7 && component.front() == 'u' &&
        all_hex(component.substr(1))) {
        const std::uint32_t cp = *parse_hex(component.substr(1));
        if (!is_scalar_value(cp)) {
            return std::nullopt;
        }
        std::string text;
        support::append_utf8(text, static_cast<char32_t>(cp));
        return text;
    }
    return std::nullopt;
}

} // namespace

std::unordered_map<std::string, std::string> parse_glyph_list(std::string_view text) {
    std::unordered_map<std::string, std::string> list;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::string_view line = support::take_text_line(text, pos);
        if (line.empty() || line.front() == '#') {
            continue;
        }
        const std::size_t semicolon = line.find(';');
        if (semicolon == std::string_view::npos || semicolon == 0) {
            continue;
        }
        if (auto codes = parse_codes(line.substr(semicolon + 1))) {
            list.insert_or_assign(std::string(line.substr(0, semicolon)), std::move(*codes));
        }
    }
    return list;
}

const GlyphNameLists& glyph_name_lists() {
    static const GlyphNameLists lists = [] {
        GlyphNameLists built;
        built.adobe = parse_glyph_list(as_text(embedded_font_data("glyphlist")));
        built.dingbats = parse_glyph_list(as_text(embedded_font_data("zapfdingbats")));
        return built;
    }();
    return lists;
}

std::optional<std::string> glyph_name_to_unicode(std::string_view name, bool use_dingbats) {
    if (const std::size_t dot = name.find('.'); dot != std::string_view::npos) {
        name = name.substr(0, dot);
    }
    if (name.empty()) {
        return std::nullopt;
    }
    std::string text;
    std::size_t start = 0;
    while (true) {
        const std::size_t underscore = name.find('_', start);
        const std::string_view component = name.substr(
            start,
            underscore == std::string_view::npos ? std::string_view::npos : underscore - start);
        auto part = component_text(component, use_dingbats);
        if (!part) {
            return std::nullopt;
        }
        text += *part;
        if (underscore == std::string_view::npos) {
            break;
        }
        start = underscore + 1;
    }
    return text;
}

} // namespace quorvane::core::font_mapping
