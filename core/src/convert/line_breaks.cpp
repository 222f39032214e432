#include "core/src/convert/line_breaks.hpp"

#include <unicode/brkiter.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <memory>

namespace quorvane::core::convert {

namespace {

UChar32 scalar(char32_t ch) {
    return (ch > 0x10FFFF || (ch >= 0xD800 && ch <= 0xDFFF)) ? 0xFFFD : static_cast<UChar32>(ch);
}

int line_break_class(char32_t ch) { return u_getIntPropertyValue(scalar(ch), UCHAR_LINE_BREAK); }

} // namespace

bool line_break_allowed_between(char32_t before, char32_t after) {
    icu::UnicodeString text;
    text.append(scalar(before));
    const int32_t boundary = text.length();
    text.append(scalar(after));
    UErrorCode status = U_ZERO_ERROR;
    thread_local std::unique_ptr<icu::BreakIterator> iterator(
        icu::BreakIterator::createLineInstance(icu::Locale::getRoot(), status));
    if (!iterator) {
        return false;
    }
    iterator->setText(text);
    return iterator->isBoundary(boundary) != 0;
}

bool joins_without_space(char32_t last, char32_t first) {
    const int e = line_break_class(last);
    const int d = line_break_class(first);
    const bool e_joins = e == U_LB_ZWSPACE || e == U_LB_BREAK_BOTH || e == U_LB_BREAK_AFTER ||
                         e == U_LB_HYPHEN || e == U_LB_CONDITIONAL_JAPANESE_STARTER ||
                         e == U_LB_IDEOGRAPHIC || e == U_LB_COMPLEX_CONTEXT;
    const bool d_joins = d == U_LB_CONDITIONAL_JAPANESE_STARTER || d == U_LB_IDEOGRAPHIC ||
                         d == U_LB_COMPLEX_CONTEXT;
    return (e_joins || d_joins) && line_break_allowed_between(last, first);
}

} // namespace quorvane::core::convert
