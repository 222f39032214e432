// Which interface language to speak: QUORVANE_LANG first, then the stored
// preference, then the user's locale (LANGUAGE, LC_ALL, LC_MESSAGES, LANG);
// English when nothing names a supported language. Also the language of the
// diagnostic reports, shared by the whole process.
#pragma once

#include "app/src/i18n/ui_language.hpp"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace quorvane::app::i18n {

// A two-letter code, white space around it and ASCII case ignored: the
// language, or follow_system_language.
std::uint8_t parse_language_code(std::string_view text);

// The stored "language" value: exactly "fr", "en", "de", "es" or "it" after
// trimming; anything else ("system" included) is follow_system_language.
std::uint8_t parse_language_preference(std::string_view text);

// Reads an environment variable (none when unset).
using EnvironmentReader = std::function<std::optional<std::string>(const char*)>;

// The process environment.
std::optional<std::string> read_process_environment(const char* name);

// The language for a stored preference (a language or follow_system_language).
UiLanguage choose_ui_language(std::uint8_t stored);
UiLanguage choose_ui_language(std::uint8_t stored, const EnvironmentReader& environment);

// The language of journal headers and stop and crash reports (French until set).
UiLanguage report_language();
void set_report_language(UiLanguage language);

} // namespace quorvane::app::i18n
