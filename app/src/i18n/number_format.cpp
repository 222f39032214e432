#include "app/src/i18n/number_format.hpp"

#include <charconv>
#include <cmath>
#include <system_error>

namespace quorvane::app::i18n {

std::string plain_decimal_text(double value) {
    if (std::isnan(value)) {
        return "NaN";
    }
    if (std::isinf(value)) {
        return value < 0 ? "-inf" : "inf";
    }
    char buffer[512];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    if (result.ec != std::errc()) {
        return "NaN";
    }
    return std::string(buffer, result.ptr);
}

std::string format_number_for_language(UiLanguage language, std::string_view text) {
    std::string_view thousands = ",";
    std::string_view decimal = ".";
    switch (language) {
    case UiLanguage::French:
    case UiLanguage::Spanish:
        thousands = "\u202F";
        decimal = ",";
        break;
    case UiLanguage::English:
        break;
    case UiLanguage::German:
    case UiLanguage::Italian:
        thousands = ".";
        decimal = ",";
        break;
    }
    std::string out;
    std::string_view rest = text;
    if (!rest.empty() && rest.front() == '-') {
        out += '-';
        rest.remove_prefix(1);
    }
    const std::size_t dot = rest.find('.');
    const std::string_view integer = rest.substr(0, dot);
    if (integer.empty()) {
        return std::string(text);
    }
    for (const char c : integer) {
        if (c < '0' || c > '9') {
            return std::string(text);
        }
    }
    if (integer.size() <= 4) {
        out += integer;
    } else {
        for (std::size_t i = 0; i < integer.size(); ++i) {
            if (i > 0 && (integer.size() - i) % 3 == 0) {
                out += thousands;
            }
            out += integer[i];
        }
    }
    if (dot != std::string_view::npos) {
        out += decimal;
        out += rest.substr(dot + 1);
    }
    return out;
}

std::string format_number_value(UiLanguage language, double value) {
    return format_number_for_language(language, plain_decimal_text(value));
}

} // namespace quorvane::app::i18n
