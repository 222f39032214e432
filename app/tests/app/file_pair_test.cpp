#include "app/src/app/recovery/file_pair.hpp"
#include "tests/support/temp_folder.hpp"

#include <gtest/gtest.h>

namespace quorvane::app::app::recovery {
namespace {

namespace fs = std::filesystem;

TEST(RemoveFileAndTxtSibling, RemovesBothFilesAndLeavesOthers) {
    struct Case {
        const char* name;
        const char* sibling;
    };
    const Case cases[] = {{"out.pdf", "out.txt"}, {"out", "out.txt"}, {"a.b.pdf", "a.b.txt"}};
    for (const auto& c : cases) {
        testing::TempFolder folder("pair");
        testing::write_file_bytes(folder / c.name, "pdf");
        testing::write_file_bytes(folder / c.sibling, "chemin");
        testing::write_file_bytes(folder / "autre.pdf", "x");
        remove_file_and_txt_sibling(folder / c.name);
        EXPECT_FALSE(fs::exists(folder / c.name)) << c.name;
        EXPECT_FALSE(fs::exists(folder / c.sibling)) << c.name;
        EXPECT_TRUE(fs::exists(folder / "autre.pdf"));
    }
}

TEST(RemoveFileAndTxtSibling, MissingFilesAreNoFailure) {
    testing::TempFolder folder("pair");
    testing::write_file_bytes(folder / "seul.txt", "chemin");
    remove_file_and_txt_sibling(folder / "seul.pdf");
    EXPECT_FALSE(fs::exists(folder / "seul.txt"));
    remove_file_and_txt_sibling(folder / "rien.pdf");
}

} // namespace
} // namespace quorvane::app::app::recovery
