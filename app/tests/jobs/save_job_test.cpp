// The save job's check of the target before writing: a file changed or
// removed since the tab last read or wrote it is not overwritten, and what
// cannot be judged is written.
#include "app/src/jobs/save_job.hpp"

#include "tests/support/temp_folder.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace quorvane::app::jobs {
namespace {

namespace fs = std::filesystem;
using core::atomic_write::FileIdentity;

std::string read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Writes "saved" to the target instead of a document.
std::expected<core::image_edit::purge::DocumentSaveSummary, core::error::CoreError>
write_marker(const core::image_edit::purge::DocumentSaveRequest&, const fs::path& target) {
    std::ofstream out(target, std::ios::binary);
    if (!(out << "saved")) {
        return std::unexpected(core::error::CoreError{core::error::FileAccess{target.string(), {}}});
    }
    return core::image_edit::purge::DocumentSaveSummary{.length = 5};
}

class SaveJobWork : public ::testing::Test {
protected:
    quorvane::testing::TempFolder folder_;
    fs::path file_ = folder_.path() / "doc.pdf";

    void SetUp() override { std::ofstream(file_, std::ios::binary) << "original"; }

    SaveRequest request(FileIdentity identity) const {
        return SaveRequest{.target = file_, .identity = identity, .writer = write_marker};
    }
    FileIdentity remembered() const { return *core::atomic_write::read_file_identity(file_); }
};

TEST_F(SaveJobWork, AnUnchangedFileIsWrittenAndItsNewIdentityReturned) {
    const SaveOutcome outcome = save_job_work(request(remembered()));
    EXPECT_EQ(outcome.disk_verdict, DiskVerdict::Written);
    ASSERT_TRUE(outcome.succeeded());
    EXPECT_EQ(read_file(file_), "saved");
    EXPECT_EQ(outcome.identity, remembered());
    EXPECT_EQ(outcome.path, file_);

    // Saving again with the identity of the outcome is not stopped.
    EXPECT_EQ(save_job_work(request(outcome.identity)).disk_verdict, DiskVerdict::Written);
}

TEST_F(SaveJobWork, AFileTouchedByAnotherProgramIsNotOverwritten) {
    const FileIdentity identity = remembered();
    fs::last_write_time(file_, fs::last_write_time(file_) + std::chrono::seconds(2));
    const SaveOutcome outcome = save_job_work(request(identity));
    EXPECT_EQ(outcome.disk_verdict, DiskVerdict::ChangedOnDisk);
    EXPECT_FALSE(outcome.result);
    EXPECT_FALSE(core::atomic_write::identity_known(outcome.identity));
    EXPECT_EQ(read_file(file_), "original");
}

TEST_F(SaveJobWork, ASizeChangeWithTheSameTimeIsAChange) {
    const FileIdentity identity = remembered();
    const auto time = fs::last_write_time(file_);
    std::ofstream(file_, std::ios::binary) << "original and more";
    fs::last_write_time(file_, time);
    EXPECT_EQ(save_job_work(request(identity)).disk_verdict, DiskVerdict::ChangedOnDisk);
    EXPECT_EQ(read_file(file_), "original and more");
}

TEST_F(SaveJobWork, AFileRemovedFromItsFolderIsGone) {
    const FileIdentity identity = remembered();
    fs::remove(file_);
    const SaveOutcome outcome = save_job_work(request(identity));
    EXPECT_EQ(outcome.disk_verdict, DiskVerdict::GoneFromDisk);
    EXPECT_FALSE(outcome.result);
    EXPECT_FALSE(fs::exists(file_));
}

TEST_F(SaveJobWork, AFileWhoseFolderWasRemovedIsWrittenAndTheWriteReportsItsFailure) {
    const fs::path inner = folder_.path() / "inner";
    fs::create_directories(inner);
    file_ = inner / "doc.pdf";
    std::ofstream(file_, std::ios::binary) << "original";
    const FileIdentity identity = remembered();
    fs::remove_all(inner);
    const SaveOutcome outcome = save_job_work(request(identity));
    EXPECT_EQ(outcome.disk_verdict, DiskVerdict::Written);
    ASSERT_TRUE(outcome.result);
    EXPECT_FALSE(outcome.result->has_value());
}

TEST_F(SaveJobWork, WithoutARememberedIdentityNothingIsChecked) {
    fs::last_write_time(file_, fs::last_write_time(file_) + std::chrono::seconds(2));
    EXPECT_EQ(save_job_work(request(FileIdentity{})).disk_verdict, DiskVerdict::Written);
    EXPECT_EQ(read_file(file_), "saved");
}

TEST_F(SaveJobWork, ATimeKnownToTheSecondOnlyOnOneSideIsAChange) {
    FileIdentity identity = remembered();
    identity.nanoseconds = core::atomic_write::identity_seconds_only;
    // The file's own time has nanoseconds: one side to the second is a change.
    EXPECT_EQ(save_job_work(request(identity)).disk_verdict, DiskVerdict::ChangedOnDisk);
}

TEST(SavePanicOutcome, IsAnInternalFaultForTheRequestedPath) {
    const SaveOutcome outcome = save_panic_outcome(SaveRequest{.target = "/tmp/x.pdf"});
    EXPECT_EQ(outcome.path, fs::path("/tmp/x.pdf"));
    EXPECT_EQ(outcome.disk_verdict, DiskVerdict::Written);
    ASSERT_TRUE(outcome.result && !outcome.result->has_value());
    EXPECT_EQ(core::error::to_string(outcome.result->error()),
              core::error::to_string(core::error::CoreError{core::error::Interrupted{"panique pendant l'enregistrement"}}));
}

} // namespace
} // namespace quorvane::app::jobs
