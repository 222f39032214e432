#include "app/src/i18n/language_choice.hpp"

#include "app/src/i18n/unicode_text.hpp"

#include <cstdlib>
#include <mutex>

namespace quorvane::app::i18n {

namespace {

char lower_ascii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

std::optional<std::string> usable(const EnvironmentReader& environment, const char* name) {
    auto value = environment(name);
    if (!value || !is_valid_utf8(*value) || value->empty()) {
        return std::nullopt;
    }
    return value;
}

std::mutex report_language_lock;
UiLanguage report_language_value = UiLanguage::French;

} // namespace

std::uint8_t parse_language_code(std::string_view text) {
    const std::string_view code = trim_unicode_space(text);
    if (code.size() != 2) {
        return follow_system_language;
    }
    const std::string lowered{lower_ascii(code[0]), lower_ascii(code[1])};
    for (const UiLanguage language : all_ui_languages) {
        if (lowered == language_code(language)) {
            return static_cast<std::uint8_t>(language);
        }
    }
    return follow_system_language;
}

std::uint8_t parse_language_preference(std::string_view text) {
    const std::string_view value = trim_unicode_space(text);
    for (const UiLanguage language : all_ui_languages) {
        if (value == language_code(language)) {
            return static_cast<std::uint8_t>(language);
        }
    }
    return follow_system_language;
}

std::optional<std::string> read_process_environment(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr) {
        return std::nullopt;
    }
    return std::string(value);
}

UiLanguage choose_ui_language(std::uint8_t stored) {
    return choose_ui_language(stored, read_process_environment);
}

UiLanguage choose_ui_language(std::uint8_t stored, const EnvironmentReader& environment) {
    if (auto forced = environment("QUORVANE_LANG"); forced && is_valid_utf8(*forced)) {
        const std::uint8_t code = parse_language_code(*forced);
        if (code != follow_system_language) {
            return static_cast<UiLanguage>(code);
        }
    }
    if (stored < all_ui_languages.size()) {
        return static_cast<UiLanguage>(stored);
    }
    std::optional<std::string> locale;
    if (auto list = usable(environment, "LANGUAGE")) {
        locale = list->substr(0, list->find(':'));
    } else {
        for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
            if ((locale = usable(environment, name))) {
                break;
            }
        }
    }
    if (!locale) {
        return UiLanguage::English;
    }
    const std::size_t cut = locale->find_first_of("_-.@");
    const std::uint8_t code = parse_language_code(locale->substr(0, cut));
    return code == follow_system_language ? UiLanguage::English : static_cast<UiLanguage>(code);
}

UiLanguage report_language() {
    const std::lock_guard guard(report_language_lock);
    return report_language_value;
}

void set_report_language(UiLanguage language) {
    const std::lock_guard guard(report_language_lock);
    report_language_value = language;
}

} // namespace quorvane::app::i18n
