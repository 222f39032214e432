// Whether a link's address may be offered to the user's browser: web pages
// over http or https and mail addresses, nothing else (no scripts, no local
// files, no other programs' schemes).
#pragma once

#include "core/src/support/ascii_case.hpp"
#include "core/src/support/utf8.hpp"

#include <algorithm>
#include <string_view>

namespace quorvane::core::navigation {

// White space or a control character (U+0000 to U+0020, U+007F to U+009F):
// what an address must not hold.
[[nodiscard]] constexpr bool is_blank_or_control(char32_t c) noexcept {
    return c <= 0x20 || (c >= 0x7f && c <= 0x9f) || support::is_unicode_white_space(c);
}

// True when `text` has no white space or control character and its scheme
// before the first colon is "http" or "https" followed by "//" and at least
// one more character, or "mailto" followed by at least one character
// (letter case ignored).
[[nodiscard]] inline bool is_safe_web_address(std::string_view text) {
    if (text.empty() || std::ranges::any_of(support::decode_utf8(text), is_blank_or_control)) {
        return false;
    }
    const std::size_t colon = text.find(':');
    if (colon == std::string_view::npos) {
        return false;
    }
    const std::string_view scheme = text.substr(0, colon);
    const std::string_view rest = text.substr(colon + 1);
    if (support::equal_ignoring_ascii_case(scheme, "http") || support::equal_ignoring_ascii_case(scheme, "https")) {
        return rest.size() > 2 && rest.starts_with("//");
    }
    if (support::equal_ignoring_ascii_case(scheme, "mailto")) {
        return !rest.empty();
    }
    return false;
}

} // namespace quorvane::core::navigation
