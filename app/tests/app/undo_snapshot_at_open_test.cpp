// The undo state of the first change after opening is written out in the
// background as soon as the document is in its tab: the first change takes
// it instead of writing its own, a change asked while it is still being
// written applies correctly once the document is free, and a state written
// of a document the tab no longer holds is never taken for the one it holds.
#include "app/src/app/undo_snapshots.hpp"

#include "app/src/app/app_state.hpp"
#include "app/src/app/drop_insertion.hpp"
#include "app/src/app/open_results.hpp"
#include "app/src/app/page_changes.hpp"
#include "app/src/app/tabs/scan_check.hpp"
#include "app/src/app/tabs/tab_list.hpp"
#include "app/src/history/deferred_actions.hpp"
#include "app/src/jobs/undo_snapshot_job.hpp"
#include "app/tests/app/memory_storage.hpp"
#include "app/tests/app/open_document_fixture.hpp"
#include "app/tests/support/document_states.hpp"
#include "app/tests/support/page_documents.hpp"
#include "core/src/engine/engine_lock.hpp"
#include "core/src/engine/page_queries.hpp"
#include "tests/support/temp_folder.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

namespace quorvane::app::app {
namespace {

using namespace std::chrono_literals;
using quorvane::testing::document_state;
using quorvane::testing::state_difference;

// Waits for `flag`; false when it is still down after a long while (the test
// then fails on what it finds, not on the time taken).
bool wait_for(const std::shared_ptr<std::atomic<bool>>& flag) {
    for (int i = 0; i < 6000 && !flag->load(); ++i) {
        std::this_thread::sleep_for(5ms);
    }
    return flag->load();
}

class UndoSnapshotAtOpen : public quorvane::testing::OpenDocumentFixture {
protected:
    UndoSnapshotAtOpen()
        : OpenDocumentFixture(3) {}
};

TEST_F(UndoSnapshotAtOpen, TheFirstChangeTakesTheStatePreparedAtOpening) {
    // Opening started the job on the document as it came.
    ASSERT_TRUE(tab().undo_snapshot_job);
    EXPECT_EQ(tab().undo_snapshot_job->key, document().edit_counter);
    EXPECT_EQ(tab().undo_snapshot_job->document_serial, tab().document_serial);
    ASSERT_TRUE(wait_for(tab().undo_snapshot_job->handle.stop));
    receive_undo_snapshot(tab());
    ASSERT_TRUE(tab().prepared_undo_snapshot);
    ASSERT_TRUE(tab().prepared_undo_snapshot->snapshot.bytes);
    EXPECT_EQ(tab().prepared_undo_snapshot->snapshot.page_count, 3u);
    const std::vector<std::uint8_t>* prepared = tab().prepared_undo_snapshot->snapshot.bytes.get();
    const auto before = document_state(document());

    edit_job_rotation(app(), {1}, 1);
    ASSERT_EQ(tab().history.undo.size(), 1u);
    // The entry keeps the very bytes written at opening: none written now.
    EXPECT_EQ(tab().history.undo[0].snapshot.bytes.get(), prepared);
    EXPECT_EQ(state_difference(document_state(document()), before), "objects of page 1 differ");

    history::undo_redo_document(app(), true);
    EXPECT_EQ(state_difference(document_state(document()), before), "");
    EXPECT_FALSE(document().modified);
}

// Inserting a file reads the state written at opening without taking it
// out of the tab: the change that installs the job's reply still takes it
// for its undo entry.
TEST_F(UndoSnapshotAtOpen, AFileInsertedFirstLeavesThePreparedStateToItsUndoEntry) {
    ASSERT_TRUE(tab().undo_snapshot_job);
    ASSERT_TRUE(wait_for(tab().undo_snapshot_job->handle.stop));
    receive_undo_snapshot(tab());
    ASSERT_TRUE(tab().prepared_undo_snapshot);
    const std::vector<std::uint8_t>* prepared = tab().prepared_undo_snapshot->snapshot.bytes.get();
    const auto before = document_state(document());
    quorvane::testing::TempFolder folder{"inserted-file"};
    const auto file = folder.path() / "two.pdf";
    std::ofstream(file, std::ios::binary) << quorvane::testing::pages_of_widths(2, 400);

    start_pdf_insertion(app(), {file}, 1);
    ASSERT_TRUE(app().insert_pdf_job);
    ASSERT_TRUE(tab().prepared_undo_snapshot) << "still there for the change to come";
    EXPECT_EQ(tab().prepared_undo_snapshot->snapshot.bytes.get(), prepared);
    for (int i = 0; i < 6000 && app().insert_pdf_job; ++i) {
        take_pdf_insertion_reply(app());
        std::this_thread::sleep_for(2ms);
    }
    ASSERT_FALSE(app().insert_pdf_job);
    ASSERT_EQ(tab().history.undo.size(), 1u);
    EXPECT_EQ(tab().history.undo[0].snapshot.bytes.get(), prepared);
    EXPECT_EQ(core::engine::document_page_count(document()), 5u);
    const auto size = core::engine::page_size_points(document(), 1);
    ASSERT_TRUE(size);
    EXPECT_FLOAT_EQ(size->width, 400.0f);

    history::undo_redo_document(app(), true);
    EXPECT_EQ(state_difference(document_state(document()), before), "");
}

// The opening's jobs cannot finish while the test holds the engine lock, so
// the change below is certainly asked while the state is still being
// written (and while the scanned-page check still holds the document).
TEST(UndoSnapshotAtOpening, AChangeAskedWhileTheStateIsWrittenWaitsThenAppliesAndUndoes) {
    auto engine = core::engine::initialize_pdf_engine();
    ASSERT_TRUE(engine.has_value()) << core::error::to_string(engine.error());
    quorvane::testing::MemoryStorage storage;
    quorvane::testing::TempFolder folder{"undo-snapshot-at-open"};
    App app = build_app_state(AppStart{.engine_status = *engine}, &storage);
    const auto path = folder.path() / "four.pdf";
    std::ofstream(path, std::ios::binary) << quorvane::testing::pages_of_widths(4);
    tabs::open_path_in_tab(app, path.string(), std::nullopt);
    ASSERT_TRUE(app.active_tab->open_job);
    ASSERT_TRUE(wait_for(app.active_tab->open_job->thread.done));
    {
        const core::engine::EngineLockGuard lock = core::engine::acquire_engine_lock();
        ASSERT_TRUE(apply_open_results(app));
        tabs::Tab& tab = *app.active_tab;
        ASSERT_TRUE(tab.document);
        ASSERT_TRUE(tab.undo_snapshot_job);
        edit_job_rotation(app, {2}, 1);
        EXPECT_EQ(tab.deferred_actions.size(), 1u) << "the change waits for the document";
        EXPECT_TRUE(tab.history.undo.empty());
        EXPECT_FALSE(tab.undo_snapshot_job->handle.stop->load()) << "the state is still being written";
    }
    tabs::Tab& tab = *app.active_tab;
    const auto before = document_state(*tab.document);

    // The window's per-tab steps, until the waiting change has run.
    for (int i = 0; i < 6000 && !tab.deferred_actions.empty(); ++i) {
        (void)tabs::take_scan_check_answer(tab, app);
        receive_undo_snapshot(tab);
        history::replay_deferred_actions(app);
        std::this_thread::sleep_for(2ms);
    }
    ASSERT_TRUE(tab.deferred_actions.empty());
    ASSERT_EQ(tab.history.undo.size(), 1u);
    EXPECT_EQ(tab.history.undo[0].snapshot.page_count, 4u);
    EXPECT_EQ(state_difference(document_state(*tab.document), before), "objects of page 2 differ");

    // The scanned-page check the change started again holds the document.
    for (int i = 0; i < 6000 && tab.scan_check_job; ++i) {
        (void)tabs::take_scan_check_answer(tab, app);
        std::this_thread::sleep_for(2ms);
    }
    history::undo_redo_document(app, true);
    ASSERT_TRUE(tab.history.undo.empty());
    EXPECT_EQ(state_difference(document_state(*tab.document), before), "");
    EXPECT_FALSE(tab.document->modified);
}

// Another document put in the tab counts its changes from where it was
// opened, like the one before: a state written of the earlier one carries a
// counter the new one may well have.
TEST_F(UndoSnapshotAtOpen, AStateWrittenOfTheDocumentThatWasReplacedIsNeverTaken) {
    ASSERT_TRUE(tab().undo_snapshot_job);
    ASSERT_TRUE(wait_for(tab().undo_snapshot_job->handle.stop));
    receive_undo_snapshot(tab());
    std::unique_ptr<core::document::OpenDocument> replacement =
        quorvane::testing::open_test_pdf(quorvane::testing::pages_of_widths(5, 300));
    ASSERT_TRUE(replacement);
    {
        const core::engine::EngineLockGuard lock = core::engine::acquire_engine_lock();
        start_undo_snapshot_job(app(), tab());
        ASSERT_EQ(replacement->edit_counter, tab().undo_snapshot_job->key) << "the case the test is about";
        tabs::install_document_in_tab(tab(), std::move(*replacement));
    }
    ASSERT_TRUE(tab().undo_snapshot_job);
    ASSERT_TRUE(wait_for(tab().undo_snapshot_job->handle.stop));
    receive_undo_snapshot(tab());
    EXPECT_FALSE(tab().prepared_undo_snapshot);

    // The first change of the new document keeps the new document.
    const auto before = document_state(document());
    edit_job_insert_blank(app(), 0, 250, 250);
    ASSERT_EQ(tab().history.undo.size(), 1u);
    EXPECT_EQ(tab().history.undo[0].snapshot.page_count, 5u);
    history::undo_redo_document(app(), true);
    EXPECT_EQ(core::engine::document_page_count(document()), 5u);
    EXPECT_EQ(state_difference(document_state(document()), before), "");
}

} // namespace
} // namespace quorvane::app::app
