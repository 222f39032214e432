#include "app/src/annotate/slug.hpp"

#include "core/src/support/utf8.hpp"

namespace quorvane::app::annotate {

namespace {

// The base letter of a Latin-1 letter (U+00C0..U+00FF), or 0 when it has none.
char fold_latin1(char32_t c) {
    // U+00C0 .. U+00FF, one entry each; 0 for the multiplication and division
    // signs and for letters without an ASCII base.
    static constexpr char table[] = "AAAAAAACEEEEIIII"  // C0-CF
                                    "DNOOOOO\0OUUUUYTs" // D0-DF
                                    "aaaaaaaceeeeiiii"  // E0-EF
                                    "dnooooo\0ouuuuyty"; // F0-FF
    if (c < 0xC0 || c > 0xFF) {
        return 0;
    }
    return table[c - 0xC0];
}

bool is_upper(char c) {
    return c >= 'A' && c <= 'Z';
}
bool is_lower_or_digit(char c) {
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

} // namespace

std::string kebab_case_slug(std::string_view text) {
    std::string out;
    char previous = 0; // the previous character after folding, 0 for "other"
    bool pending_dash = false;
    for (const char32_t code : core::support::decode_utf8(text)) {
        char c = 0;
        if (code < 0x80) {
            const char ascii = static_cast<char>(code);
            if (is_upper(ascii) || is_lower_or_digit(ascii)) {
                c = ascii;
            }
        } else {
            c = fold_latin1(code);
        }
        if (c == 0) {
            pending_dash = !out.empty();
            previous = 0;
            continue;
        }
        if (pending_dash || (is_upper(c) && is_lower_or_digit(previous) && !out.empty())) {
            if (out.empty() || out.back() != '-') {
                out += '-';
            }
        }
        pending_dash = false;
        out += is_upper(c) ? static_cast<char>(c - 'A' + 'a') : c;
        previous = c;
    }
    return out;
}

} // namespace quorvane::app::annotate
