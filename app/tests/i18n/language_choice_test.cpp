#include "app/src/i18n/language_choice.hpp"

#include <gtest/gtest.h>

#include <map>
#include <thread>

namespace quorvane::app::i18n {
namespace {

std::uint8_t code(UiLanguage l) {
    return static_cast<std::uint8_t>(l);
}

TEST(LanguageChoice, ParseLanguageCode) {
    EXPECT_EQ(parse_language_code("FR"), code(UiLanguage::French));
    EXPECT_EQ(parse_language_code(" de\t"), code(UiLanguage::German));
    EXPECT_EQ(parse_language_code("\u00A0it\u2003"), code(UiLanguage::Italian));
    for (const char* bad : {"fr_FR", "fra", "", "pt", "e"}) {
        EXPECT_EQ(parse_language_code(bad), follow_system_language) << bad;
    }
    EXPECT_EQ(parse_language_preference(" es "), code(UiLanguage::Spanish));
    EXPECT_EQ(parse_language_preference("ES"), follow_system_language);
    EXPECT_EQ(parse_language_preference("system"), follow_system_language);
}

TEST(LanguageChoice, EnvironmentThenStoredThenLocale) {
    struct Case {
        const char* name;
        std::map<std::string, std::string> env;
        std::uint8_t stored;
        UiLanguage expected;
    };
    const std::uint8_t system = follow_system_language;
    const Case cases[] = {
        {"forced", {{"QUORVANE_LANG", "it"}}, code(UiLanguage::German), UiLanguage::Italian},
        {"forced_unknown",
         {{"QUORVANE_LANG", "italian"}},
         code(UiLanguage::German),
         UiLanguage::German},
        {"forced_locale_form",
         {{"QUORVANE_LANG", "it_IT"}},
         code(UiLanguage::German),
         UiLanguage::German},
        {"lang", {{"LANG", "de_DE.UTF-8"}}, system, UiLanguage::German},
        {"language_first_entry",
         {{"LANGUAGE", "pt:fr"}, {"LANG", "fr_FR.UTF-8"}},
         system,
         UiLanguage::English},
        {"lc_messages", {{"LANGUAGE", ""}, {"LC_MESSAGES", "es_ES"}}, system, UiLanguage::Spanish},
        {"modifier", {{"LC_ALL", "es_ES@euro"}}, system, UiLanguage::Spanish},
        {"c_utf8", {{"LANG", "C.UTF-8"}}, system, UiLanguage::English},
        {"posix", {{"LANG", "POSIX"}}, system, UiLanguage::English},
        {"nothing", {}, system, UiLanguage::English},
        {"stored_wins_over_locale",
         {{"LANG", "en_US.UTF-8"}},
         code(UiLanguage::French),
         UiLanguage::French},
        {"invalid_utf8_is_unset",
         {{"LC_ALL", "\xff\xfe"}, {"LANG", "it_IT"}},
         system,
         UiLanguage::Italian},
    };
    for (const auto& c : cases) {
        const auto reader = [&](const char* name) -> std::optional<std::string> {
            const auto it = c.env.find(name);
            return it == c.env.end() ? std::nullopt : std::optional<std::string>(it->second);
        };
        EXPECT_EQ(choose_ui_language(c.stored, reader), c.expected) << c.name;
    }
}

TEST(LanguageChoice, ReportLanguageIsSharedByTheProcess) {
    set_report_language(UiLanguage::Spanish);
    UiLanguage seen = UiLanguage::French;
    std::thread([&] { seen = report_language(); }).join();
    EXPECT_EQ(seen, UiLanguage::Spanish);
    set_report_language(UiLanguage::French);
}

} // namespace
} // namespace quorvane::app::i18n
