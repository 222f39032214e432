#include "app/src/app/undo_snapshots.hpp"

#include "app/src/app/app_state.hpp"
#include "app/src/app/page_changes.hpp"
#include "app/src/app/tabs/tab_list.hpp"
#include "app/src/jobs/undo_snapshot_job.hpp"
#include "app/tests/app/open_document_fixture.hpp"
#include "core/src/engine/page_queries.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace quorvane::app::app {
namespace {

using namespace std::chrono_literals;

// Waits for the job to raise its flag; false when it has not after a long
// while (the test then fails on what it finds, not on the time taken).
bool wait_for_flag(const jobs::UndoSnapshotJob& job) {
    for (int i = 0; i < 6000 && !job.handle.stop->load(); ++i) {
        std::this_thread::sleep_for(5ms);
    }
    return job.handle.stop->load();
}

class UndoSnapshots : public quorvane::testing::OpenDocumentFixture {
protected:
    UndoSnapshots()
        : OpenDocumentFixture(3) {}
};

TEST_F(UndoSnapshots, APreparedSnapshotOfTheCurrentStateIsTakenAndDoesNotShareTheDocument) {
    start_undo_snapshot_job(app(), tab());
    ASSERT_TRUE(tab().undo_snapshot_job);
    // The job holds the engine document, not the tab's handle.
    EXPECT_EQ(tab().document.use_count(), 1);
    ASSERT_TRUE(wait_for_flag(*tab().undo_snapshot_job));
    auto prepared = take_prepared_undo_snapshot(tab());
    ASSERT_TRUE(prepared);
    ASSERT_TRUE(prepared->bytes);
    EXPECT_EQ(prepared->page_count, 3u);
    EXPECT_FALSE(tab().undo_snapshot_job);
    // Taken once: a second take finds nothing.
    EXPECT_FALSE(take_prepared_undo_snapshot(tab()));
}

TEST_F(UndoSnapshots, ASnapshotOfAnOlderStateIsNeverInstalled) {
    start_undo_snapshot_job(app(), tab());
    ASSERT_TRUE(wait_for_flag(*tab().undo_snapshot_job));
    receive_undo_snapshot(tab());
    ASSERT_TRUE(tab().prepared_undo_snapshot);
    ++tab().document->edit_counter; // the document moved on
    EXPECT_FALSE(take_prepared_undo_snapshot(tab()));
    EXPECT_FALSE(tab().prepared_undo_snapshot);
}

TEST_F(UndoSnapshots, TheNextChangeUsesThePreparedStateAndUndoGoesBackToIt) {
    start_undo_snapshot_job(app(), tab());
    ASSERT_TRUE(wait_for_flag(*tab().undo_snapshot_job));
    edit_job_insert_blank(app(), 0, 300, 300);
    // The prepared state was taken; the job running now prepares the next
    // change, from the document as it stands after this one.
    EXPECT_FALSE(tab().prepared_undo_snapshot);
    ASSERT_TRUE(tab().undo_snapshot_job);
    EXPECT_EQ(tab().undo_snapshot_job->key, tab().document->edit_counter);
    ASSERT_EQ(tab().history.undo.size(), 1u);
    EXPECT_EQ(tab().history.undo.back().snapshot.page_count, 3u);
    history::undo_redo_document(app(), true);
    EXPECT_EQ(core::engine::document_page_count(*tab().document), 3u);
}

TEST_F(UndoSnapshots, OnlyTheLaterOfTwoJobsReachesTheTab) {
    start_undo_snapshot_job(app(), tab());
    const jobs::StopFlag first_flag = tab().undo_snapshot_job->handle.stop;
    ++tab().document->edit_counter;
    start_undo_snapshot_job(app(), tab());
    const std::uint64_t second_key = tab().undo_snapshot_job->key;
    ASSERT_TRUE(wait_for_flag(*tab().undo_snapshot_job));
    receive_undo_snapshot(tab());
    ASSERT_TRUE(tab().prepared_undo_snapshot);
    EXPECT_EQ(tab().prepared_undo_snapshot->key, second_key);
    // The first one still posts (to nobody) and ends.
    for (int i = 0; i < 6000 && !first_flag->load(); ++i) {
        std::this_thread::sleep_for(5ms);
    }
    EXPECT_TRUE(first_flag->load());
    EXPECT_EQ(tab().prepared_undo_snapshot->key, second_key);
}

TEST(UndoSnapshotJob, WithoutAThreadTheFaultValueIsPostedAtOnce) {
    const auto refuse = [](std::string, std::function<void()>) -> std::expected<std::jthread, std::string> {
        return std::unexpected(std::string("no threads"));
    };
    jobs::UndoSnapshotJob job = jobs::launch_undo_snapshot_job({}, 7, 0, jobs::JobRepaintHandle{}, refuse);
    EXPECT_TRUE(job.handle.stop->load());
    auto result = jobs::receive_undo_snapshot_result(job);
    ASSERT_TRUE(result);
    ASSERT_FALSE(*result);
    EXPECT_EQ(core::error::to_string(result->error()), core::error::to_string(
        core::error::CoreError{core::error::Interrupted{"panique pendant l'instantané"}}));
}

TEST(UndoSnapshotJob, AnEngineErrorIsDeliveredAsTheResult) {
    // No engine document: the work answers an error rather than a snapshot.
    jobs::UndoSnapshotJob job = jobs::launch_undo_snapshot_job({}, 1, 0, jobs::JobRepaintHandle{});
    ASSERT_TRUE(wait_for_flag(job));
    auto result = jobs::receive_undo_snapshot_result(job);
    ASSERT_TRUE(result);
    EXPECT_FALSE(*result);
}

TEST(UndoSnapshotJob, AnEmptySlotPostsNothing) {
    auto [sender, receiver] = core::support::channel<jobs::UndoSnapshotResult>();
    auto stop = std::make_shared<std::atomic<bool>>(false);
    jobs::undo_snapshot_thread_main(jobs::UndoSnapshotStart{
        .sender = std::move(sender),
        .slot = std::make_shared<jobs::UndoSnapshotWorkSlot>(),
        .stop = stop,
    });
    EXPECT_FALSE(stop->load());
    EXPECT_FALSE(receiver.try_recv());
    EXPECT_TRUE(receiver.is_closed());
}

} // namespace
} // namespace quorvane::app::app
