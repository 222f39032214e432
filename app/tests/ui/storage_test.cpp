#include "app/src/ui/storage.hpp"

#include "tests/support/temp_folder.hpp"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace quorvane::app::ui {
namespace {

namespace fs = std::filesystem;

// A fresh folder per test, removed afterwards.
class StorageFolder : public ::testing::Test {
protected:
    static void write(const fs::path& path, std::string_view bytes) {
        quorvane::testing::write_file_bytes(path, bytes);
    }
    static std::string read(const fs::path& path) {
        return quorvane::testing::read_file_bytes(path);
    }

    quorvane::testing::TempFolder temp_{"storage"};
    const fs::path& folder_ = temp_.path();
};

using FileStorageTest = StorageFolder;

TEST_F(FileStorageTest, MissingFileGivesEmptyStorage) {
    const FileStorage storage = FileStorage::load(folder_ / "app.ron");
    EXPECT_TRUE(storage.values().empty());
    EXPECT_FALSE(storage.has_unsaved_changes());
    EXPECT_EQ(storage.path(), folder_ / "app.ron");
}

TEST_F(FileStorageTest, FolderInPlaceOfFileGivesEmptyStorage) {
    fs::create_directory(folder_ / "app.ron");
    EXPECT_TRUE(FileStorage::load(folder_ / "app.ron").values().empty());
}

TEST_F(FileStorageTest, LoadsAReadableFile) {
    write(folder_ / "app.ron", "{\n    \"language\": \"fr\",\n    \"zoom\": \"1.000\",\n}");
    const FileStorage storage = FileStorage::load(folder_ / "app.ron");
    EXPECT_EQ(storage.values(), (StorageMap{{"language", "fr"}, {"zoom", "1.000"}}));
    EXPECT_EQ(storage.get("zoom"), "1.000");
    EXPECT_EQ(storage.get("theme"), std::nullopt);
    EXPECT_FALSE(storage.has_unsaved_changes());
}

TEST_F(FileStorageTest, DamagedFileKeepsItsCompleteEntriesAndIsRewrittenAtTheNextFlush) {
    const fs::path path = folder_ / "app.ron";
    write(path, "{\n    \"language\": \"fr\",\n    \"zoom\": \"1.0");
    FileStorage storage = FileStorage::load(path);
    EXPECT_EQ(storage.values(), (StorageMap{{"language", "fr"}}));
    EXPECT_TRUE(storage.has_unsaved_changes());
    storage.flush();
    EXPECT_EQ(read(path), "{\n    \"language\": \"fr\",\n}");
}

TEST_F(FileStorageTest, OversizedFileIsSalvagedFromItsStart) {
    const fs::path path = folder_ / "app.ron";
    const std::string text = "{\n    \"a\": \"1\",\n    \"b\": \"2\",\n}";
    write(path, text);
    // The limit ends inside the entry "b": only "a" is complete before it.
    const FileStorage storage =
        FileStorage::load(path, {.max_input_bytes = text.find("\"b\"") + 4});
    EXPECT_EQ(storage.values(), (StorageMap{{"a", "1"}}));
}

TEST_F(FileStorageTest, ReadsOneByteBeyondTheLimit) {
    write(folder_ / "ten", "0123456789");
    const auto at_limit = read_storage_file(folder_ / "ten", {.max_input_bytes = 10});
    ASSERT_TRUE(at_limit);
    EXPECT_EQ(*at_limit, "0123456789");
    const auto past_limit = read_storage_file(folder_ / "ten", {.max_input_bytes = 8});
    ASSERT_TRUE(past_limit);
    EXPECT_EQ(*past_limit, "012345678");
}

TEST_F(FileStorageTest, ReadErrorIsReported) {
    const auto missing = read_storage_file(folder_ / "nothing");
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error(), std::errc::no_such_file_or_directory);
}

TEST_F(FileStorageTest, SetRemoveAndChangeTracking) {
    FileStorage storage(folder_ / "app.ron", {{"a", "1"}});
    storage.set("a", "1");
    EXPECT_FALSE(storage.has_unsaved_changes()) << "the same value changes nothing";
    storage.remove("absent");
    EXPECT_FALSE(storage.has_unsaved_changes());
    storage.set("a", "2");
    EXPECT_TRUE(storage.has_unsaved_changes());
    ASSERT_TRUE(storage.save_now());
    EXPECT_FALSE(storage.has_unsaved_changes());
    storage.set("b", "x");
    storage.remove("a");
    EXPECT_TRUE(storage.has_unsaved_changes());
    EXPECT_EQ(storage.values(), (StorageMap{{"b", "x"}}));
}

TEST_F(FileStorageTest, SaveWritesTheFixedFormAndCreatesTheFolders) {
    const fs::path path = folder_ / "share" / "quorvane" / "app.ron";
    FileStorage storage(path, {});
    storage.set(memory_storage_key, "sections=1");
    storage.set("recent_files", "/a.pdf\n/b \"c\".pdf");
    ASSERT_TRUE(storage.save_now());
    EXPECT_EQ(
        read(path),
        "{\n"
        "    \"recent_files\": \"/a.pdf\\n/b \\\"c\\\".pdf\",\n"
        "    \"ui\": \"sections=1\",\n"
        "}");
    EXPECT_EQ(FileStorage::load(path).values(), storage.values());
    // Only the file itself is left in its folder: no temporary file.
    EXPECT_EQ(
        std::distance(fs::directory_iterator(path.parent_path()), fs::directory_iterator()), 1);
}

TEST_F(FileStorageTest, EmptyStorageWritesTwoBraces) {
    FileStorage storage(folder_ / "app.ron", {});
    ASSERT_TRUE(storage.save_now());
    EXPECT_EQ(read(folder_ / "app.ron"), "{}");
}

TEST_F(FileStorageTest, FlushWritesOnlyWhenSomethingChanged) {
    const fs::path path = folder_ / "app.ron";
    write(path, "{\n    \"a\": \"1\",\n}");
    FileStorage storage = FileStorage::load(path);
    write(path, "changed behind the storage's back");
    storage.flush();
    EXPECT_EQ(read(path), "changed behind the storage's back");
    storage.set("a", "2");
    storage.flush();
    EXPECT_EQ(read(path), "{\n    \"a\": \"2\",\n}");
    EXPECT_FALSE(storage.has_unsaved_changes());
}

TEST_F(FileStorageTest, FailedSaveKeepsTheChangesForTheNextSavePoint) {
    write(folder_ / "file", "");
    // The file's folder would be inside a regular file: no folder, no write.
    FileStorage storage(folder_ / "file" / "app.ron", {});
    storage.set("a", "1");
    const auto saved = storage.save_now();
    ASSERT_FALSE(saved);
    EXPECT_TRUE(saved.error().is<core::error::FileAccess>());
    storage.flush();
    EXPECT_TRUE(storage.has_unsaved_changes());
    EXPECT_EQ(storage.get("a"), "1");
}

TEST_F(FileStorageTest, SaveReplacesTheFileALinkPointsTo) {
    const fs::path real = folder_ / "real.ron";
    write(real, "{}");
    fs::create_symlink("real.ron", folder_ / "app.ron");
    FileStorage storage(folder_ / "app.ron", {{"a", "1"}});
    ASSERT_TRUE(storage.save_now());
    EXPECT_TRUE(fs::is_symlink(folder_ / "app.ron"));
    EXPECT_EQ(read(real), "{\n    \"a\": \"1\",\n}");
}

} // namespace
} // namespace quorvane::app::ui
