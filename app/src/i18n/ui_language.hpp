// The five interface languages, by the byte that stores them.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace quorvane::app::i18n {

enum class UiLanguage : std::uint8_t {
    French = 0,
    English = 1,
    German = 2,
    Spanish = 3,
    Italian = 4
};

// A stored preference may also hold this value: the system decides.
inline constexpr std::uint8_t follow_system_language = 255;

inline constexpr std::array<UiLanguage, 5> all_ui_languages{
    UiLanguage::French,
    UiLanguage::English,
    UiLanguage::German,
    UiLanguage::Spanish,
    UiLanguage::Italian};

// "fr", "en", "de", "es", "it".
constexpr std::string_view language_code(UiLanguage language) {
    constexpr std::array<std::string_view, 5> codes{"fr", "en", "de", "es", "it"};
    return codes[static_cast<std::size_t>(language) % codes.size()];
}

} // namespace quorvane::app::i18n
