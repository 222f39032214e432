#include "core/src/atomic_write/file_identity.hpp"

#include "tests/support/temp_folder.hpp"

#include <gtest/gtest.h>

#include <fstream>

namespace quorvane::core::atomic_write {
namespace {

struct IdentityCase {
    const char* name;
    FileIdentity remembered;
    FileIdentity current;
    bool unchanged;
};

void PrintTo(const IdentityCase& c, std::ostream* os) {
    *os << c.name;
}

class FileUnchanged : public ::testing::TestWithParam<IdentityCase> {};

TEST_P(FileUnchanged, ComparesSizeThenTime) {
    EXPECT_EQ(file_unchanged(GetParam().remembered, GetParam().current), GetParam().unchanged);
}

INSTANTIATE_TEST_SUITE_P(
    Cases,
    FileUnchanged,
    ::testing::Values(
        IdentityCase{"same", {10, 100, 5}, {10, 100, 5}, true},
        IdentityCase{"later_time_same_size", {10, 100, 5}, {10, 101, 5}, false},
        IdentityCase{"nanoseconds_differ", {10, 100, 5}, {10, 100, 6}, false},
        IdentityCase{"size_differs_same_time", {10, 100, 5}, {11, 100, 5}, false},
        IdentityCase{"both_to_the_second_seconds_not_compared", {10, 100, -1}, {10, 999, -1}, true},
        IdentityCase{"one_to_the_second", {10, 100, -1}, {10, 100, 0}, false},
        IdentityCase{"other_to_the_second", {10, 100, 0}, {10, 100, -1}, false},
        IdentityCase{"to_the_second_size_differs", {10, 100, -1}, {12, 100, -1}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ReadFileIdentity, ReadsSizeAndTimeAndFailsForAMissingFile) {
    const quorvane::testing::TempFolder folder;
    const auto path = folder.path() / "a.bin";
    std::ofstream(path, std::ios::binary) << "12345";
    const auto identity = read_file_identity(path);
    ASSERT_TRUE(identity);
    EXPECT_EQ(identity->size, 5U);
    EXPECT_TRUE(identity_known(*identity));
    EXPECT_TRUE(file_unchanged(*identity, *read_file_identity(path)));

    // A later time of the same file is a change.
    std::filesystem::last_write_time(path, std::filesystem::last_write_time(path) + std::chrono::seconds(3));
    EXPECT_FALSE(file_unchanged(*identity, *read_file_identity(path)));

    EXPECT_FALSE(read_file_identity(folder.path() / "missing.pdf"));
    EXPECT_FALSE(identity_known(file_identity_or_absent(folder.path() / "missing.pdf")));
}

} // namespace
} // namespace quorvane::core::atomic_write
