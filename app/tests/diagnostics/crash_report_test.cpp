// The crash hook in real processes: each case forks a child that sets up the
// diagnostics in a fresh folder and then faults.
#include "app/src/diagnostics/crash_report.hpp"

#include "app/src/diagnostics/session_diagnostics.hpp"
#include "app/src/i18n/translate.hpp"
#include "core/src/support/thread.hpp"
#include "tests/support/temp_folder.hpp"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <stdexcept>

namespace quorvane::app::diagnostics {
namespace {

namespace fs = std::filesystem;
using testing::read_file_bytes;
using testing::TempFolder;

// Runs `body` in a child process; its wait status.
int in_child(const std::function<void()>& body) {
    const pid_t pid = fork();
    if (pid == 0) {
        body();
        _exit(0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return status;
}

std::vector<fs::path> files_in(const fs::path& folder) {
    std::vector<fs::path> out;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        out.push_back(entry.path().filename());
    }
    std::sort(out.begin(), out.end());
    return out;
}

TEST(CrashReport, AnUncaughtExceptionInANamedThreadLeavesAReport) {
    TempFolder dir("crash");
    const fs::path diagnostic = dir / "diagnostic";
    const int status = in_child([&] {
        init_logging(diagnostic, i18n::UiLanguage::German);
        journal_line("document ouvert");
        auto thread = core::support::spawn_named(
            "recherche", [] { throw std::runtime_error("échec dans /home/carol/x.pdf"); });
        thread->join();
    });
    ASSERT_TRUE(WIFSIGNALED(status)) << "the fault must still end the process";
    EXPECT_EQ(WTERMSIG(status), SIGABRT);
    const auto reports = files_in(diagnostic / "rapports");
    ASSERT_EQ(reports.size(), 1u);
    const std::string name = reports[0].string();
    EXPECT_TRUE(name.ends_with("-panique-1.txt")) << name;
    const std::string text = read_file_bytes(diagnostic / "rapports" / reports[0]);
    EXPECT_TRUE(text.starts_with("Absturzbericht von Quorvane\nAnwendung: Quorvane ")) << text;
    EXPECT_NE(text.find("\nThread: recherche\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nFehler: échec dans <DOSSIER_PERSONNEL>/x.pdf\n"), std::string::npos)
        << text;
    EXPECT_NE(text.find(" s Dokument geöffnet\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nAufrufstapel:\n   0: "), std::string::npos) << text;
    // The journal notes the report and has no last line.
    const std::string journal = read_file_bytes(diagnostic / "journal.txt");
    EXPECT_NE(journal.find("panique : rapport "), std::string::npos) << journal;
    EXPECT_NE(journal.find("action : +"), std::string::npos) << journal;
    EXPECT_EQ(journal.find("fin normale de la session"), std::string::npos) << journal;

    // The next start hands exactly that report to the interface.
    const std::string session = name.substr(0, name.size() - std::string("-panique-1.txt").size());
    const int next = in_child([&] {
        auto slot = init_logging(diagnostic, i18n::UiLanguage::French);
        close_session_journal();
        const std::lock_guard guard(slot->mutex);
        _exit(slot->report && slot->report->path == diagnostic / "rapports" / reports[0] ? 0 : 3);
    });
    ASSERT_TRUE(WIFEXITED(next));
    EXPECT_EQ(WEXITSTATUS(next), 0);
    EXPECT_NE(
        read_file_bytes(diagnostic / "journal-precedent.txt").find("session " + session),
        std::string::npos);
    EXPECT_TRUE(
        read_file_bytes(diagnostic / "journal.txt").ends_with("fin normale de la session\n"));
}

TEST(CrashReport, AFatalSignalLeavesAReportAndStillEndsTheProcess) {
    TempFolder dir("crash-signal");
    const fs::path diagnostic = dir / "diagnostic";
    const int status = in_child([&] {
        init_logging(diagnostic, i18n::UiLanguage::English);
        raise(SIGSEGV);
    });
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGSEGV);
    const auto reports = files_in(diagnostic / "rapports");
    ASSERT_EQ(reports.size(), 1u);
    const std::string text = read_file_bytes(diagnostic / "rapports" / reports[0]);
    EXPECT_NE(text.find("\nError: signal 11 ("), std::string::npos) << text;
    EXPECT_NE(text.find("\nThread: main\n"), std::string::npos) << text;
    EXPECT_NE(
        read_file_bytes(diagnostic / "journal.txt").find("panique : rapport "), std::string::npos);
}

TEST(CrashReport, OnlyTheFirstThreeFaultsOfARunGetAReport) {
    TempFolder dir("crash-count");
    const fs::path diagnostic = dir / "diagnostic";
    const int status = in_child([&] {
        init_logging(diagnostic, i18n::UiLanguage::French);
        for (int i = 0; i < 4; ++i) {
            write_crash_report(FaultInfo{.message = std::nullopt, .location = "a.cpp:7"});
        }
        close_session_journal();
    });
    ASSERT_TRUE(WIFEXITED(status));
    const auto reports = files_in(diagnostic / "rapports");
    ASSERT_EQ(reports.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(reports[static_cast<std::size_t>(i)].string().ends_with(
            "-panique-" + std::to_string(i + 1) + ".txt"));
    }
    const std::string text = read_file_bytes(diagnostic / "rapports" / reports[0]);
    EXPECT_NE(text.find("main\n"), std::string::npos) << text;
    EXPECT_NE(text.find("a.cpp:7\n"), std::string::npos) << text;
    EXPECT_NE(text.find("(aucune action enregistrée)"), std::string::npos) << text;
    const std::string journal = read_file_bytes(diagnostic / "journal.txt");
    EXPECT_NE(journal.find("panique n° 4 (pas de rapport supplémentaire)\n"), std::string::npos)
        << journal;
    EXPECT_TRUE(journal.ends_with("fin normale de la session\n"));
}

TEST(CrashReport, WithoutADataFolderNothingIsWrittenAndTheFaultStillEndsTheProcess) {
    TempFolder dir("crash-none");
    const int status = in_child([&] {
        init_logging(std::nullopt, i18n::UiLanguage::French);
        write_crash_report(FaultInfo{.message = "x", .location = "?"});
        journal_line("ouvrir");
        _exit(files_in(dir.path()).empty() ? 0 : 4);
    });
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST(CrashReport, TheTextFollowsItsOrder) {
    i18n::set_thread_language(i18n::UiLanguage::English);
    const std::vector<std::string> actions = {"+0.5 s ouvrir"};
    const std::string text = crash_report_text(CrashReportParts{
        .session_id = "S",
        .start_time = std::chrono::system_clock::time_point(std::chrono::seconds(1738332309)),
        .elapsed = std::chrono::milliseconds(12'345),
        .thread_name = "?",
        .fault = FaultInfo{.message = std::nullopt, .location = "f.cpp:3"},
        .actions = actions,
        .trace = "   0: frame"});
    const auto session = text.find("Session: S, started 2025-01-31 14:05:09 UTC\n");
    ASSERT_NE(session, std::string::npos) << text;
    EXPECT_NE(
        text.find("Moment: 12.3 s after start\nThread: ?\nError: \nLocation: f.cpp:3\n\n"
                  "Last actions (without document content):\n  +0.5 s open\n\nCall stack:\n   0: "
                  "frame\n"),
        std::string::npos)
        << text;
    i18n::set_thread_language(i18n::UiLanguage::French);
}

} // namespace
} // namespace quorvane::app::diagnostics
