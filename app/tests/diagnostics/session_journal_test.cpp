#include "app/src/diagnostics/session_journal.hpp"

#include "app/src/i18n/language_choice.hpp"
#include "tests/support/temp_folder.hpp"

#include <gtest/gtest.h>

#include <thread>

namespace quorvane::app::diagnostics {
namespace {

namespace fs = std::filesystem;
using testing::read_file_bytes;
using testing::TempFolder;
using testing::write_file_bytes;

TEST(SessionJournal, ThePreviousJournalSaysHowItsRunEnded) {
    struct Case {
        const char* name;
        const char* text;
        bool readable;
        bool ended_normally;
    };
    const Case cases[] = {
        {"normal", "session A\nx\nfin normale de la session\n", true, true},
        {"normal_crlf", "session A\r\nx\r\nfin normale de la session\r\n", true, true},
        {"no_final_feed", "session A\nfin normale de la session", true, true},
        {"trailing_space", "session A\nfin normale de la session \n", true, false},
        {"other_last_line", "session A\nfin normale de la session\nINFO x : y\n", true, false},
        {"cut", "session A\nINFO quorvane : lancement\n", true, false},
        {"empty", "", false, false},
        {"foreign", "hello\nfin normale de la session\n", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto previous = read_previous_journal(c.text);
        ASSERT_EQ(previous.has_value(), c.readable);
        if (previous) {
            EXPECT_EQ(previous->session_id, "A");
            EXPECT_EQ(previous->ended_normally, c.ended_normally);
        }
    }
}

TEST(SessionJournal, OnlyTheLastFortyActionsAreKept) {
    std::string text = "session S\n";
    for (int i = 0; i < 100; ++i) {
        text += "action : +" + std::to_string(i) + ".0 s ouvrir\n";
    }
    const auto previous = read_previous_journal(text);
    ASSERT_TRUE(previous);
    ASSERT_EQ(previous->actions.size(), 40u);
    EXPECT_EQ(previous->actions.front(), "+60.0 s ouvrir");
    EXPECT_EQ(previous->actions.back(), "+99.0 s ouvrir");
}

class JournalThread : public ::testing::Test {
protected:
    // Runs the journal thread over `lines` sent by the test, ended by End
    // when `orderly`.
    std::shared_ptr<SessionReportSlot> run(const std::vector<std::string>& lines, bool orderly) {
        auto slot = std::make_shared<SessionReportSlot>();
        auto [sender, receiver] = core::support::channel<JournalMessage>();
        std::thread thread([&, r = std::move(receiver)]() mutable {
            run_session_journal(folder(), "NEW", start_, std::move(r), slot);
        });
        {
            auto last = std::move(sender); // the channel closes when it goes
            for (const auto& line : lines) {
                last.send(JournalMessage{JournalMessage::Kind::Line, line});
            }
            if (orderly) {
                last.send(JournalMessage{JournalMessage::Kind::End, {}});
            }
        }
        thread.join();
        return slot;
    }
    fs::path folder() const { return dir_ / "diagnostic"; }
    std::string journal() const { return read_file_bytes(folder() / "journal.txt"); }

    TempFolder dir_{"journal"};
    std::chrono::system_clock::time_point start_{std::chrono::seconds(1738332309)};
};

TEST_F(JournalThread, AnOrderlyRunEndsWithTheLastLineAndLeavesNoReport) {
    i18n::set_report_language(i18n::UiLanguage::English);
    auto slot = run({"INFO quorvane : lancement de Quorvane", "two\nlines"}, true);
    const std::string text = journal();
    EXPECT_TRUE(text.starts_with("session NEW\nQuorvane log\nApplication: Quorvane ")) << text;
    EXPECT_NE(
        text.find(" UTC\n\nINFO quorvane : lancement de Quorvane\ntwo\nlines\n"), std::string::npos)
        << text;
    EXPECT_TRUE(text.ends_with("\nfin normale de la session\n")) << text;
    EXPECT_FALSE(slot->report);

    // The next run keeps it as the previous journal and reports nothing.
    auto next = run({}, true);
    EXPECT_EQ(read_file_bytes(folder() / "journal-precedent.txt"), text);
    EXPECT_FALSE(next->report);
    EXPECT_FALSE(fs::exists(folder() / "rapports" / "NEW-arret.txt"));
}

TEST_F(JournalThread, ARunWithoutItsLastLineGetsAStopReportInTheReportLanguage) {
    i18n::set_report_language(i18n::UiLanguage::English);
    fs::create_directories(folder());
    std::string previous = "session OLD\nINFO quorvane : lancement\n";
    for (int i = 0; i < 45; ++i) {
        previous += "action : +" + std::to_string(i) + ".0 s document ouvert\n";
    }
    previous += "INFO x : /home/alice/secret.pdf\n";
    write_file_bytes(folder() / "journal.txt", previous);
    auto slot = run({}, false);
    const fs::path report = folder() / "rapports" / "OLD-arret.txt";
    ASSERT_TRUE(fs::exists(report));
    ASSERT_TRUE(slot->report);
    EXPECT_EQ(slot->report->path, report);
    const std::string text = read_file_bytes(report);
    EXPECT_EQ(slot->report->text, text);
    EXPECT_TRUE(text.starts_with(
        "Quorvane unexpected stop report\nThe previous session ended without a normal close"))
        << text;
    EXPECT_NE(text.find("\n\nSession log:\nsession OLD\n"), std::string::npos);
    EXPECT_NE(text.find("<DOSSIER_PERSONNEL>/secret.pdf"), std::string::npos);
    EXPECT_EQ(text.find("alice"), std::string::npos);
    EXPECT_NE(text.find("\nNext launch: "), std::string::npos);
    EXPECT_EQ(text.find("  +4.0 s document opened"), std::string::npos); // beyond the last 40
    EXPECT_NE(text.find("  +5.0 s document opened\n"), std::string::npos);
    EXPECT_TRUE(text.ends_with("  +44.0 s document opened\n")) << text;
    // Without End, the new journal has no last line.
    EXPECT_EQ(journal().find("fin normale"), std::string::npos);
}

TEST_F(JournalThread, ACrashReportOfThePreviousRunWinsOverAStopReport) {
    fs::create_directories(folder() / "rapports");
    write_file_bytes(folder() / "journal.txt", "session OLD\nINFO quorvane : lancement\n");
    write_file_bytes(folder() / "rapports" / "OLD-panique-1.txt", "first");
    write_file_bytes(folder() / "rapports" / "OLD-panique-2.txt", "second /home/bob/x");
    write_file_bytes(folder() / "rapports" / "OLDER-panique-9.txt", "other run");
    auto slot = run({}, true);
    ASSERT_TRUE(slot->report);
    EXPECT_EQ(slot->report->path, folder() / "rapports" / "OLD-panique-2.txt");
    EXPECT_EQ(slot->report->text, "second <DOSSIER_PERSONNEL>/x");
    EXPECT_FALSE(fs::exists(folder() / "rapports" / "OLD-arret.txt"));
}

TEST_F(JournalThread, TheReportsFolderKeepsItsTenNewestFiles) {
    fs::create_directories(folder() / "rapports");
    for (int i = 10; i < 22; ++i) {
        write_file_bytes(folder() / "rapports" / ("2025-" + std::to_string(i) + ".txt"), "r");
    }
    run({}, true);
    EXPECT_FALSE(fs::exists(folder() / "rapports" / "2025-10.txt"));
    EXPECT_FALSE(fs::exists(folder() / "rapports" / "2025-11.txt"));
    EXPECT_TRUE(fs::exists(folder() / "rapports" / "2025-12.txt"));
    EXPECT_TRUE(fs::exists(folder() / "rapports" / "2025-21.txt"));
}

TEST_F(JournalThread, EntriesBeyondTwoMebibytesAreDroppedButTheLastLineStays) {
    const std::string big(100'000, 'x');
    std::vector<std::string> lines(30, big);
    lines.push_back("the very last entry");
    run(lines, true);
    const std::string text = journal();
    EXPECT_LT(text.size(), journal_size_limit + big.size() + 2000);
    EXPECT_GT(text.size(), journal_size_limit);
    EXPECT_EQ(text.find("the very last entry"), std::string::npos);
    EXPECT_TRUE(text.ends_with("\nfin normale de la session\n"));
}

TEST_F(JournalThread, AFolderThatCannotBeMadeGivesNoJournal) {
    write_file_bytes(dir_ / "diagnostic", "a file in the way");
    auto slot = run({"line"}, true);
    EXPECT_EQ(read_file_bytes(dir_ / "diagnostic"), "a file in the way");
    EXPECT_FALSE(slot->report);
}

TEST(SessionReportSlot, StoringAReportWakesTheRegisteredInterface) {
    SessionReportSlot slot;
    auto signal = std::make_shared<ui::RepaintSignal>();
    EXPECT_FALSE(take_session_report(slot, ui::RepaintHandle(signal)));
    EXPECT_FALSE(signal->deadline());
    store_session_report(slot, SessionReport{"text", "/r"});
    EXPECT_TRUE(signal->deadline());
    const auto taken = take_session_report(slot, ui::RepaintHandle(signal));
    ASSERT_TRUE(taken);
    EXPECT_EQ(taken->text, "text");
    EXPECT_FALSE(take_session_report(slot, ui::RepaintHandle(signal)));
}

} // namespace
} // namespace quorvane::app::diagnostics
