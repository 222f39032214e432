#include "app/src/i18n/translate.hpp"

#include "app/src/i18n/number_format.hpp"
#include "app/src/i18n/typography.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <thread>

namespace quorvane::app::i18n {
namespace {

class Translate : public ::testing::Test {
protected:
    void TearDown() override { set_thread_language(UiLanguage::French); }
};

TEST(Typography, FrenchSpacesBeforeHighPunctuationAndInsideGuillemets) {
    EXPECT_EQ(fix_french_typography("Vraiment ?"), "Vraiment\u00A0?");
    EXPECT_EQ(fix_french_typography("« mot »"), "«\u00A0mot\u00A0»");
    EXPECT_EQ(fix_french_typography("50 %"), "50 %");
    EXPECT_EQ(fix_french_typography("a : b ; c !"), "a\u00A0: b\u00A0; c\u00A0!");
}

TEST(Typography, GermanQuotesAbbreviationsPercentAndEllipsis) {
    EXPECT_EQ(fix_typography(UiLanguage::German, "« Wort »"), "\u201EWort\u201C");
    EXPECT_EQ(fix_typography(UiLanguage::German, "z. B. hier"), "z.\u202FB. hier");
    EXPECT_EQ(fix_typography(UiLanguage::German, "50 %"), "50\u00A0%");
    EXPECT_EQ(fix_typography(UiLanguage::German, "Öffnen..."), "Öffnen\u2026");
}

TEST(Typography, SpanishItalianAndEnglish) {
    EXPECT_EQ(fix_typography(UiLanguage::Spanish, "« palabra »"), "«palabra»");
    EXPECT_EQ(fix_typography(UiLanguage::Italian, "« parola »"), "«parola»");
    EXPECT_EQ(fix_typography(UiLanguage::Spanish, "50 %"), "50\u00A0%");
    EXPECT_EQ(fix_typography(UiLanguage::Italian, "50 %"), "50 %");
    EXPECT_EQ(fix_typography(UiLanguage::English, "Open... « x » 50 %"), "Open... « x » 50 %");
}

TEST(NumberFormat, GroupingAndDecimalSeparators) {
    struct Case {
        UiLanguage language;
        double value;
        const char* expected;
    };
    const Case cases[] = {
        {UiLanguage::French, 1234, "1234"},
        {UiLanguage::English, 1234, "1234"},
        {UiLanguage::English, 12345, "12,345"},
        {UiLanguage::German, 12345, "12.345"},
        {UiLanguage::Italian, 12345, "12.345"},
        {UiLanguage::French, 12345, "12\u202F345"},
        {UiLanguage::Spanish, 12345, "12\u202F345"},
        {UiLanguage::French, -1234567.5, "-1\u202F234\u202F567,5"},
        {UiLanguage::French, 0.5, "0,5"},
        {UiLanguage::English, 0.5, "0.5"},
        {UiLanguage::English, 0.1 + 0.2, "0.30000000000000004"},
        {UiLanguage::German, std::numeric_limits<double>::quiet_NaN(), "NaN"},
        {UiLanguage::English, std::numeric_limits<double>::infinity(), "inf"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(format_number_value(c.language, c.value), c.expected) << c.value;
    }
    EXPECT_EQ(format_number_for_language(UiLanguage::French, "abc"), "abc");
}

TEST_F(Translate, TheFiveLanguagesAndTheirFallbacks) {
    const std::pair<UiLanguage, const char*> expected[] = {
        {UiLanguage::French, "Automatique"},
        {UiLanguage::English, "Automatic"},
        {UiLanguage::German, "Automatisch"},
        {UiLanguage::Spanish, "Automático"},
        {UiLanguage::Italian, "Automatico"},
    };
    for (const auto& [language, text] : expected) {
        set_thread_language(language);
        EXPECT_EQ(tr("gpu-backend-auto"), text);
    }
    EXPECT_EQ(fallback_chain(UiLanguage::German).size(), 3u);
    EXPECT_EQ(fallback_chain(UiLanguage::German)[1], UiLanguage::English);
}

TEST_F(Translate, TypographyIsAppliedToTheShownTexts) {
    set_thread_language(UiLanguage::French);
    // « quorvane FICHIER.pdf » gets no-break spaces inside the guillemets.
    EXPECT_NE(tr("window-no-document").find("«\u00A0quorvane"), std::string_view::npos);
    set_thread_language(UiLanguage::German);
    EXPECT_NE(tr("window-no-document").find("\u201Equorvane"), std::string_view::npos);
}

TEST_F(Translate, TrGivesTheSameTextObjectEveryTime) {
    set_thread_language(UiLanguage::English);
    const std::string_view a = tr("cli-usage");
    const std::string_view b = tr("cli-usage");
    EXPECT_EQ(a.data(), b.data());
    EXPECT_EQ(lookup_text_address(a.data(), a.size()), "cli-usage");
    set_thread_language(UiLanguage::German);
    EXPECT_NE(tr("cli-usage").data(), a.data());
}

TEST_F(Translate, MissingMessagesShowTheirId) {
    set_thread_language(UiLanguage::German);
    EXPECT_EQ(tr("no-such-message-anywhere"), "no-such-message-anywhere");
    EXPECT_EQ(tr_args("no-such-message-either", {{"count", 2.0}}), "no-such-message-either");
}

TEST_F(Translate, ArgumentsPluralsAndNumbersInEachLanguage) {
    set_thread_language(UiLanguage::English);
    EXPECT_EQ(tr_args("window-documents-open", {{"count", 0.0}}), "No document open");
    EXPECT_EQ(tr_args("window-documents-open", {{"count", 1.0}}), "1 document open");
    EXPECT_EQ(tr_args("window-documents-open", {{"count", 12345.0}}), "12,345 documents open");
    set_thread_language(UiLanguage::French);
    EXPECT_EQ(
        tr_args("window-document-pages", {{"name", std::string("a.pdf")}, {"pages", 1.0}}),
        "a.pdf\u00A0: 1 page");
    EXPECT_EQ(
        tr_args("window-document-pages", {{"name", std::string("a.pdf")}, {"pages", 3.0}}),
        "a.pdf\u00A0: 3 pages");
    set_thread_language(UiLanguage::German);
    EXPECT_EQ(tr_args("window-documents-open", {{"count", 12345.0}}), "12.345 Dokumente geöffnet");
}

TEST_F(Translate, ArgumentCacheGivesEqualTextsAndNanNeverMatches) {
    set_thread_language(UiLanguage::English);
    for (int i = 0; i < 600; ++i) { // past the cache's bound
        EXPECT_EQ(
            tr_args("window-documents-open", {{"count", static_cast<double>(i % 3)}}),
            tr_args("window-documents-open", {{"count", static_cast<double>(i % 3)}}));
        tr_args("open-file-missing", {{"file", std::to_string(i)}});
    }
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(tr_args("window-documents-open", {{"count", nan}}), "NaN documents open");
}

TEST_F(Translate, RecordingNamesTheIdOfEachTextAndBlanksAmbiguousOnes) {
    set_thread_language(UiLanguage::English);
    set_text_recording(true);
    const std::string text(tr("gpu-backend-auto"));
    EXPECT_EQ(recorded_message_id(text), "gpu-backend-auto");
    record_text_message_id("other-id", text, false);
    EXPECT_EQ(recorded_message_id(text), "");
    clear_recorded_texts();
    set_text_recording(false);
    EXPECT_FALSE(recorded_message_id(text).has_value());
}

TEST_F(Translate, AThreadThatNeverSetsItsLanguageSpeaksFrench) {
    set_thread_language(UiLanguage::English);
    std::string seen;
    std::thread([&] { seen = std::string(tr("gpu-backend-auto")); }).join();
    EXPECT_EQ(seen, "Automatique");
}

} // namespace
} // namespace quorvane::app::i18n
