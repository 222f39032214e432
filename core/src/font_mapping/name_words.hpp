// The word tests that font-name rules use: ASCII lower-casing (other bytes
// unchanged) and "contains one of these words".
#pragma once

#include <algorithm>
#include <initializer_list>
#include <string>
#include <string_view>

namespace quorvane::core::font_mapping {

[[nodiscard]] inline std::string ascii_lowercase(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) {
        return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    });
    return out;
}

[[nodiscard]] inline bool
contains_any_word(std::string_view text, std::initializer_list<std::string_view> words) {
    return std::any_of(
        words.begin(), words.end(), [&](std::string_view w) { return text.contains(w); });
}

} // namespace quorvane::core::font_mapping
