#include "app/src/diagnostics/report_texts.hpp"

#include "app/src/i18n/translate.hpp"
#include "tests/support/temp_folder.hpp"

#include <gtest/gtest.h>

namespace quorvane::app::diagnostics {
namespace {

using testing::TempFolder;
using testing::write_file_bytes;

TEST(ReportTexts, TheSystemTextNamesTheDistributionWhenItCan) {
    TempFolder dir("os-release");
    struct Case {
        const char* name;
        const char* content; // none: no file
        const char* expected;
    };
    const Case cases[] = {
        {"quoted",
         "ID=debian\nPRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\n",
         "linux x86_64 (Debian GNU/Linux 12 (bookworm))"},
        {"bare", "PRETTY_NAME=Alpine\n", "linux x86_64 (Alpine)"},
        {"no_line", "NAME=x\nPRETTY=y\n", "linux x86_64"},
        {"missing", nullptr, "linux x86_64"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto path = dir / c.name;
        if (c.content) {
            write_file_bytes(path, c.content);
        }
        EXPECT_EQ(system_text(path), c.expected);
    }
}

TEST(ReportTexts, TheDescriptionHasFourLinesInTheThreadsLanguage) {
    TempFolder dir("description");
    write_file_bytes(dir / "os", "PRETTY_NAME=\"Test OS\"\n");
    const auto start = std::chrono::system_clock::time_point(std::chrono::seconds(1738332309));
    i18n::set_thread_language(i18n::UiLanguage::English);
    std::string out = "before\n";
    system_description_text(out, "Title", "2025-01-31-14-05-09-4242", start, dir / "os");
    EXPECT_EQ(
        out,
        "before\nTitle\nApplication: Quorvane " QUORVANE_VERSION
        "\nSystem: linux x86_64 (Test OS)\n"
        "Session: 2025-01-31-14-05-09-4242, started 2025-01-31 14:05:09 UTC\n");
    i18n::set_thread_language(i18n::UiLanguage::French);
    EXPECT_EQ(
        utc_date_time_text(std::chrono::system_clock::time_point(std::chrono::seconds(-5))),
        "1970-01-01 00:00:00 UTC");
}

TEST(ReportTexts, ActionsAreTranslatedAfterTheirTime) {
    i18n::set_thread_language(i18n::UiLanguage::German);
    const std::vector<std::string> actions = {
        "+1.0 s document ouvert",
        "+2.5 s mode edit",
        "+3.0 s commande rotate",
        "+4.0 s outil cherché signer",
        "+5.0 s something unknown",
        "no separator here",
    };
    std::string out;
    report_actions_text(out, actions);
    EXPECT_EQ(
        out,
        "\nLetzte Aktionen (ohne Inhalt der Dokumente):\n"
        "  +1.0 s Dokument geöffnet\n"
        "  +2.5 s Modus edit\n"
        "  +3.0 s Befehl rotate\n"
        "  +4.0 s gesuchtes Werkzeug signer\n"
        "  +5.0 s something unknown\n"
        "  no separator here\n");
    std::string none;
    report_actions_text(none, {});
    EXPECT_EQ(
        none, "\nLetzte Aktionen (ohne Inhalt der Dokumente):\n  (keine Aktion aufgezeichnet)\n");
    i18n::set_thread_language(i18n::UiLanguage::French);
}

} // namespace
} // namespace quorvane::app::diagnostics
