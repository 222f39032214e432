#include "app/src/matching/fold_char.hpp"

#include <unicode/uchar.h>
#include <unicode/ustring.h>

namespace quorvane::app::matching {
namespace {

bool is_unicode_space_from_133(char32_t c) {
    switch (c) {
    case 133:   // next line
    case 160:   // no-break space
    case 5760:  // ogham space mark
    case 8232:  // line separator
    case 8233:  // paragraph separator
    case 8239:  // narrow no-break space
    case 8287:  // medium mathematical space
    case 12288: // ideographic space
        return true;
    default:
        return c >= 8192 && c <= 8202;
    }
}

// The full lower-case mapping when it is one single character; else none (0).
char32_t single_lower_case(char32_t c) {
    UChar source[2];
    int32_t source_length = 0;
    U16_APPEND_UNSAFE(source, source_length, static_cast<UChar32>(c));
    UChar lowered[8];
    UErrorCode status = U_ZERO_ERROR;
    const int32_t length = u_strToLower(lowered, 8, source, source_length, "", &status);
    if (U_FAILURE(status) || length <= 0 || length > 2) {
        return 0;
    }
    UChar32 first = 0;
    int32_t at = 0;
    U16_NEXT(lowered, at, length, first);
    return at == length ? static_cast<char32_t>(first) : 0;
}

} // namespace

char32_t fold_char_for_matching(char32_t c, bool match_case) {
    if ((c >= 9 && c <= 13) || c == 32) {
        return U' ';
    }
    if (c < 133) {
        if (!match_case && c >= U'A' && c <= U'Z') {
            return c + (U'a' - U'A');
        }
        return c;
    }
    if (is_unicode_space_from_133(c)) {
        return U' ';
    }
    if (match_case || c < 192) {
        return c;
    }
    const char32_t lowered = single_lower_case(c);
    return lowered != 0 ? lowered : c;
}

} // namespace quorvane::app::matching
