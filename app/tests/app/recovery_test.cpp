// Recovery copies: their files and names, the per-frame step, and what the
// next start finds after a process was killed in the middle of its work.
#include "app/src/app/recovery/recovery_scan.hpp"
#include "app/src/app/recovery/tab_recovery.hpp"
#include "tests/support/temp_folder.hpp"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <thread>

namespace quorvane::app::app::recovery {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing::read_file_bytes;
using testing::TempFolder;
using testing::write_file_bytes;

const std::string document_bytes = "%PDF-1.7\n% a document with unsaved changes\n%%EOF\n";

RecoveryDocument changed_document(std::uint64_t counter, std::optional<fs::path> path) {
    RecoveryDocument document;
    document.has_unsaved_changes = true;
    document.change_counter = counter;
    document.path = std::move(path);
    document.snapshot = [] {
        return []() -> std::expected<std::vector<std::uint8_t>, std::string> {
            return std::vector<std::uint8_t>(document_bytes.begin(), document_bytes.end());
        };
    };
    return document;
}

// Runs the step every 2 ms until `done` holds or 5 s pass.
template <class F>
bool step_until(
    TabRecovery& r,
    const RecoveryDocument* d,
    const fs::path& folder,
    std::optional<std::chrono::nanoseconds> interval,
    F done) {
    const auto end = std::chrono::steady_clock::now() + 5s;
    while (std::chrono::steady_clock::now() < end) {
        recovery_copies_job(r, d, folder, interval, ui::RepaintHandle());
        if (done()) {
            return true;
        }
        std::this_thread::sleep_for(2ms);
    }
    return false;
}

TEST(RecoveryFiles, PathsAreStoredAsTextOrAsHexBytes) {
    struct Case {
        const char* name;
        std::string path;
        std::string text;
    };
    const Case cases[] = {
        {"plain", "/tmp/été.pdf", "/tmp/été.pdf"},
        {"line_feed", std::string("a\nb"), "natif:610a62"},
        {"not_utf8", std::string("/x\xff", 3), "natif:2f78ff"},
        {"c1_control", "/x\xc2\x85", "natif:2f78c285"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(encode_path_text(c.path), c.text);
        const auto back = decode_native_hex_value(c.text);
        ASSERT_TRUE(back);
        EXPECT_EQ(back->native(), c.path);
    }
    EXPECT_FALSE(decode_native_hex_value("natif:6"));
    EXPECT_FALSE(decode_native_hex_value("natif:zz"));
}

TEST(RecoveryFiles, NamesAreUniqueAndHaveNoDot) {
    const std::string a = new_recovery_file_name();
    const std::string b = new_recovery_file_name();
    EXPECT_NE(a, b);
    EXPECT_TRUE(a.starts_with("recuperation-" + std::to_string(getpid()) + "-"));
    EXPECT_EQ(a.find('.'), std::string::npos);
}

TEST(TabRecoveryStep, ACopyIsWrittenOneIntervalAfterTheChangeAndRemovedOnceSaved) {
    TempFolder dir("recovery-step");
    const fs::path folder = dir / "recuperation";
    TabRecovery recovery;
    const std::string name = recovery.name;
    auto document = changed_document(7, fs::path("/docs/a.pdf"));

    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(step_until(recovery, &document, folder, 200ms, [&] { return recovery.has_copy; }));
    EXPECT_GE(std::chrono::steady_clock::now() - start, 200ms);
    EXPECT_EQ(recovery.copied_revision, 7u);
    EXPECT_EQ(read_file_bytes(folder / (name + ".pdf")), document_bytes);
    EXPECT_EQ(read_file_bytes(folder / (name + ".txt")), "/docs/a.pdf");
    EXPECT_TRUE(fs::exists(folder / (name + ".lock")));

    // A current copy is not written again.
    fs::remove(folder / (name + ".pdf"));
    recovery_copies_job(recovery, &document, folder, 1ms, ui::RepaintHandle());
    std::this_thread::sleep_for(20ms);
    recovery_copies_job(recovery, &document, folder, 1ms, ui::RepaintHandle());
    EXPECT_FALSE(recovery.job);
    EXPECT_FALSE(fs::exists(folder / (name + ".pdf")));

    // Saved: the copy and its lock go at the next frame.
    document.has_unsaved_changes = false;
    recovery_copies_job(recovery, &document, folder, 200ms, ui::RepaintHandle());
    EXPECT_FALSE(recovery.has_copy);
    EXPECT_FALSE(fs::exists(folder / (name + ".txt")));
    EXPECT_FALSE(fs::exists(folder / (name + ".lock")));
}

TEST(TabRecoveryStep, AFolderThatCannotBeMadeIsOneFailureUntilASuccess) {
    TempFolder dir("recovery-fail");
    write_file_bytes(dir / "blocked", "a file where the folder should be");
    TabRecovery recovery;
    auto document = changed_document(1, std::nullopt);
    bool first = false;
    ASSERT_TRUE(step_until(recovery, &document, dir / "blocked" / "recuperation", 1ms, [&] {
        return recovery.last_failure.has_value();
    }));
    // The first failure was reported once; the next attempts are not new.
    recovery.deadline = std::chrono::steady_clock::now();
    first = recovery_copies_job(recovery, &document, dir / "blocked" / "recuperation", 1ms, {});
    EXPECT_FALSE(first);
    // A success clears it; the never-saved document has an empty path file.
    ASSERT_TRUE(
        step_until(recovery, &document, dir / "ok", 1ms, [&] { return recovery.has_copy; }));
    EXPECT_FALSE(recovery.last_failure);
    EXPECT_EQ(read_file_bytes(dir / "ok" / (recovery.name + ".txt")), "");
}

TEST(TabRecoveryStep, ANameLockedElsewhereIsLeftForAFreshOne) {
    TempFolder dir("recovery-taken");
    TabRecovery recovery;
    const std::string taken_name = recovery.name;
    // Another open file description holds the lock, as another process would.
    auto other = take_recovery_lock(dir.path(), taken_name);
    ASSERT_TRUE(std::holds_alternative<RecoveryLock>(other));
    auto document = changed_document(1, std::nullopt);
    ASSERT_TRUE(
        step_until(recovery, &document, dir.path(), 1ms, [&] { return recovery.has_copy; }));
    EXPECT_NE(recovery.name, taken_name);
    EXPECT_FALSE(recovery.last_failure);
    EXPECT_FALSE(fs::exists(dir / (taken_name + ".pdf")));
}

TEST(TabRecoveryStep, ADiscardedTabLeavesNoCopy) {
    TempFolder dir("recovery-discard");
    TabRecovery recovery;
    auto document = changed_document(1, std::nullopt);
    ASSERT_TRUE(
        step_until(recovery, &document, dir.path(), 1ms, [&] { return recovery.has_copy; }));
    discard_recovery_copy(recovery, dir.path());
    EXPECT_FALSE(fs::exists(dir / (recovery.name + ".pdf")));
    EXPECT_FALSE(fs::exists(dir / (recovery.name + ".txt")));
}

TEST(RecoveryScan, CopiesAreFoundNewestFirstAndOrphansRemoved) {
    TempFolder dir("recovery-scan");
    const auto now = fs::file_time_type::clock::now();
    const std::pair<const char*, int> copies[] = {{"ten", -120}, {"twelve", 0}, {"eleven", -60}};
    for (const auto& [name, minutes] : copies) {
        write_file_bytes(dir / (std::string(name) + ".pdf"), "%PDF");
        write_file_bytes(dir / (std::string(name) + ".txt"), std::string("/d/") + name + ".pdf\n");
        fs::last_write_time(
            dir / (std::string(name) + ".pdf"), now + std::chrono::minutes(minutes));
    }
    write_file_bytes(dir / "empty.pdf", "%PDF");
    write_file_bytes(dir / "empty.txt", "");
    fs::last_write_time(dir / "empty.pdf", now - std::chrono::hours(5));
    write_file_bytes(dir / "orphan.pdf", "%PDF");
    write_file_bytes(dir / "bad.pdf", "%PDF");
    write_file_bytes(dir / "bad.txt", "natif:zz");
    write_file_bytes(dir / ".pdf", "no stem");

    const auto found = scan_recovery_folder(dir.path());
    ASSERT_EQ(found.size(), 4u);
    EXPECT_EQ(found[0].copy_path, dir / "twelve.pdf");
    EXPECT_EQ(found[1].copy_path, dir / "eleven.pdf");
    EXPECT_EQ(found[2].copy_path, dir / "ten.pdf");
    EXPECT_EQ(found[0].original_path, fs::path("/d/twelve.pdf"));
    EXPECT_EQ(found[3].copy_path, dir / "empty.pdf");
    EXPECT_FALSE(found[3].original_path);
    EXPECT_FALSE(fs::exists(dir / "orphan.pdf"));
    EXPECT_TRUE(fs::exists(dir / "bad.pdf"));
    EXPECT_EQ(scan_recovery_folder(dir.path(), "twelve").size(), 3u);
}

TEST(RecoveryScan, ACopyClaimedByOneInstanceCannotBeClaimedByAnother) {
    TempFolder dir("recovery-claim");
    write_file_bytes(dir / "c.pdf", "%PDF");
    write_file_bytes(dir / "c.txt", "");
    auto found = scan_recovery_folder(dir.path());
    ASSERT_EQ(found.size(), 1u);
    auto first = claim_relaunch_copy(dir / "c.pdf", std::nullopt, found);
    ASSERT_TRUE(first);
    EXPECT_TRUE(found.empty());
    std::vector<FoundRecoveryCopy> none;
    EXPECT_FALSE(claim_relaunch_copy(dir / "c.pdf", std::nullopt, none));
    EXPECT_TRUE(scan_recovery_folder(dir.path()).empty()); // owned while claimed
    // A copy whose folder is gone: the claim makes the folder for its lock.
    EXPECT_TRUE(claim_relaunch_copy(dir / "gone" / "d.pdf", std::nullopt, none));
}

// A process killed with SIGKILL while it holds a copy: while it runs nobody
// else may take the copy; once it is gone the next start finds it whole.
TEST(RecoveryScan, AKilledProcessLeavesItsCopyForTheNextStart) {
    TempFolder dir("recovery-kill");
    const fs::path folder = dir / "recuperation";
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    if (child == 0) {
        TabRecovery recovery;
        auto document = changed_document(3, fs::path("/home/someone/rapport annuel.pdf"));
        if (!step_until(recovery, &document, folder, 1ms, [&] { return recovery.has_copy; })) {
            _exit(3);
        }
        (void)!write(ready[1], "r", 1);
        for (;;) { // at work until killed
            recovery_copies_job(recovery, &document, folder, 1ms, ui::RepaintHandle());
            std::this_thread::sleep_for(5ms);
        }
    }
    close(ready[1]);
    char byte = 0;
    ASSERT_EQ(read(ready[0], &byte, 1), 1) << "the child wrote no copy";
    close(ready[0]);
    EXPECT_TRUE(scan_recovery_folder(folder).empty()) << "a running owner's copy was offered";

    ASSERT_EQ(kill(child, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));

    const auto found = scan_recovery_folder(folder);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].original_path, fs::path("/home/someone/rapport annuel.pdf"));
    EXPECT_EQ(read_file_bytes(found[0].copy_path), document_bytes);
    EXPECT_TRUE(found[0].copy_path.filename().string().starts_with(
        "recuperation-" + std::to_string(child) + "-"));
    // No half-written file is left beside it.
    for (const auto& entry : fs::directory_iterator(folder)) {
        EXPECT_FALSE(entry.path().filename().string().ends_with(".tmp")) << entry.path();
    }
}

} // namespace
} // namespace quorvane::app::app::recovery
