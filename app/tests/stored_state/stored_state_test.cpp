#include "app/src/stored_state/stored_state.hpp"

#include "core/src/support/logging.hpp"
#include "tests/support/temp_folder.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spdlog/pattern_formatter.h>
#include <spdlog/sinks/ringbuffer_sink.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace quorvane::app::stored_state {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono;
using namespace std::chrono_literals;

// 2024-03-05 07:08:09 UTC
const system_clock::time_point test_time = sys_days{2024y / 3 / 5} + 7h + 8min + 9s;
constexpr std::string_view test_copy = "app.ron.illisible-2024-03-05-07-08-09";

const std::string three_entries = "{\n"
                                  "    \"language\": \"fr\",\n"
                                  "    \"theme\": \"dark\",\n"
                                  "    \"zoom\": \"1.250\",\n"
                                  "}";
// Cut in the middle of its third entry.
const std::string cut_file = three_entries.substr(0, three_entries.find("\"zoom\"") + 9);
const std::string two_entries_written = "{\n"
                                        "    \"language\": \"fr\",\n"
                                        "    \"theme\": \"dark\",\n"
                                        "}";

// File-system calls that refuse some steps, for the failure paths.
int rename_refusing_set_aside(const char* from, const char* to) {
    if (std::string_view(to).find(".illisible-") != std::string_view::npos) {
        errno = EXDEV;
        return -1;
    }
    return ::rename(from, to);
}
int rename_refusing_all(const char*, const char*) {
    errno = EACCES;
    return -1;
}
int open_refusing_set_aside(const char* path, int flags, mode_t mode) {
    if (std::string_view(path).find(".illisible-") != std::string_view::npos) {
        errno = EROFS;
        return -1;
    }
    return ::open(path, flags, mode);
}

core::atomic_write::FileSystemOps
ops_with(int (*rename)(const char*, const char*), int (*open)(const char*, int, mode_t) = nullptr) {
    core::atomic_write::FileSystemOps ops = core::atomic_write::system_file_system();
    ops.rename = rename;
    if (open != nullptr) {
        ops.open = open;
    }
    return ops;
}

class StoredStateFolder : public ::testing::Test {
protected:
    void SetUp() override {
        sink_ = std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(64);
        // No line end after each record: the test compares whole lines.
        sink_->set_formatter(std::make_unique<spdlog::pattern_formatter>(
            "%l %v", spdlog::pattern_time_type::local, std::string()));
        logger_ = core::support::logger("quorvane_app::stored_state");
        logger_->sinks().push_back(sink_);
    }
    void TearDown() override {
        auto& sinks = logger_->sinks();
        std::erase(sinks, sink_);
    }

    static void write(const fs::path& path, std::string_view bytes) {
        quorvane::testing::write_file_bytes(path, bytes);
    }
    static std::string read(const fs::path& path) {
        return quorvane::testing::read_file_bytes(path);
    }
    std::vector<std::string> logged() const { return sink_->last_formatted(); }
    std::vector<std::string> folder_names() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder_)) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }
    fs::path app_ron() const { return folder_ / "app.ron"; }
    std::optional<StoredStateNotice> recover(const core::atomic_write::FileSystemOps& ops) {
        return recover_unreadable_stored_state(folder_, test_time, ops);
    }
    std::optional<StoredStateNotice> recover() {
        return recover(core::atomic_write::system_file_system());
    }

    quorvane::testing::TempFolder temp_{"state"};
    const fs::path& folder_ = temp_.path();
    std::shared_ptr<spdlog::sinks::ringbuffer_sink_mt> sink_;
    std::shared_ptr<spdlog::logger> logger_;
};

// ---------------------------------------------------------------- storage view

TEST(StoredStateStorageView, ReadsAndWritesTheBorrowedMap) {
    StoredState state{{"a", "1"}, {"mode", "edit"}};
    StoredStateStorage view(state);
    EXPECT_EQ(view.get("a"), "1");
    EXPECT_EQ(view.get("b"), std::nullopt);
    view.set("a", "2");
    view.set("b", "line\nbreak");
    view.remove("mode");
    view.remove("absent");
    view.flush();
    EXPECT_EQ(state, (StoredState{{"a", "2"}, {"b", "line\nbreak"}}));
}

// ---------------------------------------------------------------- writing

using WriteStoredStateFile = StoredStateFolder;

TEST_F(WriteStoredStateFile, WritesTheFixedFormOverTheOldFile) {
    write(app_ron(), "old content");
    ASSERT_TRUE(write_stored_state_file(app_ron(), {{"zoom", "1.250"}, {"language", "fr"}}));
    EXPECT_EQ(read(app_ron()), "{\n    \"language\": \"fr\",\n    \"zoom\": \"1.250\",\n}");
    EXPECT_EQ(folder_names(), std::vector<std::string>{"app.ron"});
}

TEST_F(WriteStoredStateFile, EmptyMapIsTwoBraces) {
    ASSERT_TRUE(write_stored_state_file(app_ron(), {}));
    EXPECT_EQ(read(app_ron()), "{}");
}

TEST_F(WriteStoredStateFile, CreatesNoFolder) {
    const fs::path path = folder_ / "missing" / "app.ron";
    const auto written = write_stored_state_file(path, {{"a", "1"}});
    ASSERT_FALSE(written);
    const auto* access = written.error().get_if<core::error::FileAccess>();
    ASSERT_NE(access, nullptr);
    EXPECT_EQ(access->path, path.string());
    EXPECT_FALSE(fs::exists(folder_ / "missing"));
}

TEST_F(WriteStoredStateFile, FailedRenameLeavesTheOldFileAndNoTemporary) {
    write(app_ron(), "old content");
    const auto written =
        write_stored_state_file(app_ron(), {{"a", "1"}}, ops_with(rename_refusing_all));
    ASSERT_FALSE(written);
    EXPECT_EQ(read(app_ron()), "old content");
    EXPECT_EQ(folder_names(), std::vector<std::string>{"app.ron"});
}

// ---------------------------------------------------------------- reading

TEST(ParseStoredStateMap, ReadsTheWrittenFormAndRefusesTheRest) {
    EXPECT_EQ(parse_stored_state_map(three_entries)->size(), 3U);
    EXPECT_EQ(*parse_stored_state_map("{}"), StoredState{});
    const auto not_utf8 = parse_stored_state_map("{\"a\": \"\xC3\x28\"}");
    ASSERT_FALSE(not_utf8);
    EXPECT_EQ(not_utf8.error().offset, 7U); // the byte 0xC3, after `{"a": "`
    EXPECT_FALSE(parse_stored_state_map(cut_file));
    EXPECT_FALSE(parse_stored_state_map("{\"a\": [\"b\"]}"));
}

TEST(ReadStoredStateFile, KeepsTheEntriesBeforeTheCut) {
    EXPECT_EQ(
        read_stored_state_file(cut_file), (StoredState{{"language", "fr"}, {"theme", "dark"}}));
    EXPECT_EQ(read_stored_state_file("{}"), StoredState{});
    EXPECT_EQ(read_stored_state_file("garbage"), StoredState{});
}

TEST(SetAsideCopyName, IsTheUtcTimeWithFixedWidths) {
    EXPECT_EQ(set_aside_copy_name("app.ron", test_time), test_copy);
    EXPECT_EQ(
        set_aside_copy_name("app.ron", sys_days{2031y / 12 / 31} + 23h + 59min + 59s + 999ms),
        "app.ron.illisible-2031-12-31-23-59-59");
}

// ---------------------------------------------------------------- start-up check

using RecoverUnreadableStoredState = StoredStateFolder;

TEST_F(RecoverUnreadableStoredState, WithoutDataFolderNothingHappens) {
    EXPECT_EQ(recover_unreadable_stored_state(std::nullopt), std::nullopt);
    EXPECT_TRUE(logged().empty());
}

TEST_F(RecoverUnreadableStoredState, MissingFileNothingHappens) {
    EXPECT_EQ(recover(), std::nullopt);
    EXPECT_TRUE(folder_names().empty());
    EXPECT_TRUE(logged().empty());
}

TEST_F(RecoverUnreadableStoredState, ReadableFileIsLeftAlone) {
    write(app_ron(), "// hand-edited\n{\"zoom\": r\"2.000\"}");
    EXPECT_EQ(recover(), std::nullopt);
    EXPECT_EQ(read(app_ron()), "// hand-edited\n{\"zoom\": r\"2.000\"}");
    EXPECT_EQ(folder_names(), std::vector<std::string>{"app.ron"});
    EXPECT_TRUE(logged().empty());
}

TEST_F(RecoverUnreadableStoredState, SetsTheFileAsideAndWritesBackItsCompleteEntries) {
    write(app_ron(), cut_file);
    const auto notice = recover();
    ASSERT_TRUE(notice);
    EXPECT_EQ(notice->set_aside_copy, folder_ / test_copy);
    EXPECT_EQ(notice->values_kept, 2U);
    EXPECT_EQ(notice->parse_error, parse_stored_state_map(cut_file).error());
    EXPECT_EQ(read(folder_ / test_copy), cut_file);
    EXPECT_EQ(read(app_ron()), two_entries_written);
    EXPECT_EQ(
        logged(),
        (std::vector<std::string>{
            fmt::format(
                "warning état mémorisé illisible ({}) : {}",
                app_ron().string(),
                ui::ron_error_text(notice->parse_error)),
            fmt::format(
                "warning état mémorisé réinitialisé : 2 valeurs reprises, ancien fichier {}",
                (folder_ / test_copy).string()),
        }));
    // The next start finds the file readable.
    EXPECT_EQ(recover(), std::nullopt);
}

TEST_F(RecoverUnreadableStoredState, CrlfFileIsSalvagedTheSameWay) {
    std::string crlf;
    for (const char c : cut_file) {
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    }
    write(app_ron(), crlf);
    const auto notice = recover();
    ASSERT_TRUE(notice);
    EXPECT_EQ(notice->values_kept, 2U);
    EXPECT_EQ(read(app_ron()), two_entries_written);
}

TEST_F(RecoverUnreadableStoredState, NoCompleteEntryKeepsTheCopyAndWritesNothing) {
    write(app_ron(), "{\n    \"language\": \"f");
    const auto notice = recover();
    ASSERT_TRUE(notice);
    EXPECT_EQ(notice->values_kept, 0U);
    EXPECT_EQ(notice->set_aside_copy, folder_ / test_copy);
    EXPECT_EQ(folder_names(), std::vector<std::string>{std::string(test_copy)});
    ASSERT_EQ(logged().size(), 2U);
    EXPECT_EQ(
        logged()[1],
        fmt::format(
            "warning état mémorisé réinitialisé : 0 valeurs reprises, ancien fichier {}",
            (folder_ / test_copy).string()));
}

TEST_F(RecoverUnreadableStoredState, ByteOrderMarkMakesTheWholeFileUnreadable) {
    write(app_ron(), "\xEF\xBB\xBF" + three_entries);
    const auto notice = recover();
    ASSERT_TRUE(notice);
    EXPECT_EQ(notice->values_kept, 0U);
    EXPECT_EQ(notice->parse_error.offset, 0U);
    EXPECT_EQ(read(folder_ / test_copy), "\xEF\xBB\xBF" + three_entries);
    EXPECT_FALSE(fs::exists(app_ron()));
}

TEST_F(RecoverUnreadableStoredState, CopyOfTheSameSecondTakesTheNextNumber) {
    write(folder_ / test_copy, "earlier copy");
    write(app_ron(), cut_file);
    EXPECT_EQ(recover()->set_aside_copy, folder_ / fmt::format("{}-2", test_copy));
    write(app_ron(), cut_file + "damaged again");
    EXPECT_EQ(recover()->set_aside_copy, folder_ / fmt::format("{}-3", test_copy));
    EXPECT_EQ(read(folder_ / test_copy), "earlier copy");
    EXPECT_EQ(read(folder_ / fmt::format("{}-2", test_copy)), cut_file);
}

TEST_F(RecoverUnreadableStoredState, AnyEntryTakesAName) {
    fs::create_directory(folder_ / test_copy);
    fs::create_symlink("nowhere", folder_ / fmt::format("{}-2", test_copy));
    write(app_ron(), cut_file);
    EXPECT_EQ(recover()->set_aside_copy, folder_ / fmt::format("{}-3", test_copy));
}

TEST_F(RecoverUnreadableStoredState, AllNamesTakenKeepsNoCopyButWritesTheEntries) {
    write(folder_ / test_copy, "");
    for (int n = 2; n <= 99; ++n) {
        write(folder_ / fmt::format("{}-{}", test_copy, n), "");
    }
    write(app_ron(), cut_file);
    const auto notice = recover();
    ASSERT_TRUE(notice);
    EXPECT_EQ(notice->set_aside_copy, std::nullopt);
    EXPECT_EQ(notice->values_kept, 2U);
    EXPECT_EQ(read(app_ron()), two_entries_written);
    EXPECT_EQ(folder_names().size(), 100U);
    EXPECT_EQ(
        logged().back(),
        "warning état mémorisé réinitialisé : 2 valeurs reprises, ancien fichier non gardé");
}

TEST_F(RecoverUnreadableStoredState, AllNamesTakenAndNothingReadableLeavesTheFile) {
    write(folder_ / test_copy, "");
    for (int n = 2; n <= 99; ++n) {
        write(folder_ / fmt::format("{}-{}", test_copy, n), "");
    }
    write(app_ron(), "garbage");
    const auto notice = recover();
    ASSERT_TRUE(notice);
    EXPECT_EQ(notice->set_aside_copy, std::nullopt);
    EXPECT_EQ(notice->values_kept, 0U);
    EXPECT_EQ(read(app_ron()), "garbage");
}

TEST_F(RecoverUnreadableStoredState, FailedRenameCopiesTheBytes) {
    write(app_ron(), cut_file);
    const auto notice = recover(ops_with(rename_refusing_set_aside));
    ASSERT_TRUE(notice);
    EXPECT_EQ(notice->set_aside_copy, folder_ / test_copy);
    EXPECT_EQ(notice->values_kept, 2U);
    EXPECT_EQ(read(folder_ / test_copy), cut_file);
    EXPECT_EQ(read(app_ron()), two_entries_written);
    ASSERT_EQ(logged().size(), 3U);
    EXPECT_EQ(
        logged()[1],
        fmt::format(
            "warning état mémorisé non renommé ({}) : recopie",
            std::error_code(EXDEV, std::system_category()).message()));
}

TEST_F(RecoverUnreadableStoredState, FailedRenameWithNothingReadableRemovesTheFile) {
    write(app_ron(), "garbage");
    const auto notice = recover(ops_with(rename_refusing_set_aside));
    ASSERT_TRUE(notice);
    EXPECT_EQ(notice->set_aside_copy, folder_ / test_copy);
    EXPECT_EQ(notice->values_kept, 0U);
    EXPECT_EQ(folder_names(), std::vector<std::string>{std::string(test_copy)});
    EXPECT_EQ(read(folder_ / test_copy), "garbage");
}

TEST_F(RecoverUnreadableStoredState, FailedRenameAndCopyKeepNoCopy) {
    write(app_ron(), cut_file);
    const auto notice = recover(ops_with(rename_refusing_set_aside, open_refusing_set_aside));
    ASSERT_TRUE(notice);
    EXPECT_EQ(notice->set_aside_copy, std::nullopt);
    EXPECT_EQ(notice->values_kept, 2U);
    EXPECT_EQ(read(app_ron()), two_entries_written);
    ASSERT_EQ(logged().size(), 4U);
    EXPECT_EQ(
        logged()[2],
        fmt::format(
            "warning état mémorisé illisible non gardé : {}",
            std::error_code(EROFS, std::system_category()).message()));
    EXPECT_EQ(
        logged()[3],
        "warning état mémorisé réinitialisé : 2 valeurs reprises, ancien fichier non gardé");
}

TEST_F(RecoverUnreadableStoredState, FailedWriteOfTheEntriesCountsNoneKept) {
    write(app_ron(), cut_file);
    const auto notice = recover(ops_with(rename_refusing_all));
    ASSERT_TRUE(notice);
    EXPECT_EQ(notice->set_aside_copy, folder_ / test_copy);
    EXPECT_EQ(notice->values_kept, 0U);
    EXPECT_EQ(read(app_ron()), cut_file);
    ASSERT_EQ(logged().size(), 4U);
    EXPECT_TRUE(logged()[2].starts_with("warning réglages lisibles non repris : impossible"))
        << logged()[2];
    EXPECT_EQ(
        logged()[3],
        fmt::format(
            "warning état mémorisé réinitialisé : 0 valeurs reprises, ancien fichier {}",
            (folder_ / test_copy).string()));
}

TEST_F(RecoverUnreadableStoredState, UnreadableFileNameIsNotAFileNothingHappens) {
    fs::create_directory(app_ron());
    EXPECT_EQ(recover(), std::nullopt);
    EXPECT_TRUE(logged().empty());
}

// ---------------------------------------------------------------- close by the system

using SaveStoredStateNow = StoredStateFolder;

TEST_F(SaveStoredStateNow, CreatesTheFolderAndWritesWhatTheHookSets) {
    const fs::path path = folder_ / "share" / "quorvane" / "app.ron";
    const auto saved = save_stored_state_now(path, [](ui::Storage& storage) {
        EXPECT_EQ(storage.get("zoom"), std::nullopt);
        storage.set("zoom", "1.000");
    });
    ASSERT_TRUE(saved);
    EXPECT_EQ(read(path), "{\n    \"zoom\": \"1.000\",\n}");
}

TEST_F(SaveStoredStateNow, KeepsTheKeysTheHookDoesNotWrite) {
    write(app_ron(), three_entries);
    ASSERT_TRUE(save_stored_state_now(app_ron(), [](ui::Storage& storage) {
        EXPECT_EQ(storage.get("theme"), "dark");
        storage.set("zoom", "0.500");
        storage.remove("theme");
    }));
    EXPECT_EQ(
        *parse_stored_state_map(read(app_ron())),
        (StoredState{{"language", "fr"}, {"zoom", "0.500"}}));
}

TEST_F(SaveStoredStateNow, SalvagesADamagedFileFirst) {
    write(app_ron(), cut_file);
    ASSERT_TRUE(
        save_stored_state_now(app_ron(), [](ui::Storage& storage) { storage.set("mode", "x"); }));
    EXPECT_EQ(
        *parse_stored_state_map(read(app_ron())),
        (StoredState{{"language", "fr"}, {"mode", "x"}, {"theme", "dark"}}));
}

} // namespace
} // namespace quorvane::app::stored_state
