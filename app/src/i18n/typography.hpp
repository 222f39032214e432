// The typographic clean-up applied to a language's message file before it
// is read, so translators write plain spaces and quotes and every language
// still shows its own conventions (French no-break spaces before high
// punctuation, German „…“, ellipsis characters, no-break space before %).
#pragma once

#include "app/src/i18n/ui_language.hpp"

#include <string>
#include <string_view>

namespace quorvane::app::i18n {

// A space before ! : ; ? » and after « becomes U+00A0.
std::string fix_french_typography(std::string_view text);

// "..." becomes U+2026; spaces (plain or no-break) just inside « » are
// dropped; with `percent_rule`, a space between a digit and "%" becomes U+00A0.
std::string fix_translated_typography(std::string_view text, bool percent_rule);

// The clean-up of `language`'s file (English: unchanged).
std::string fix_typography(UiLanguage language, std::string_view text);

} // namespace quorvane::app::i18n
