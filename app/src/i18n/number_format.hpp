// Numbers as each interface language writes them.
#pragma once

#include "app/src/i18n/ui_language.hpp"

#include <string>
#include <string_view>

namespace quorvane::app::i18n {

// The shortest decimal text that reads back as `value`, never with an
// exponent, no fraction for integral values; "NaN", "inf", "-inf".
std::string plain_decimal_text(double value);

// A decimal number written with "-" and "." in `language`'s form: grouping
// of integer parts of five digits or more (U+202F in French and Spanish, ","
// in English, "." in German and Italian) and its decimal separator. Text
// that is not such a number comes back unchanged.
std::string format_number_for_language(UiLanguage language, std::string_view text);

// The number formatter of a language's messages: plain_decimal_text, then
// format_number_for_language.
std::string format_number_value(UiLanguage language, double value);

} // namespace quorvane::app::i18n
