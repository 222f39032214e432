#include "app/src/app/undo_snapshots.hpp"

#include "app/src/app/app_state.hpp"
#include "app/src/i18n/translate.hpp"

namespace quorvane::app::app {

namespace {

void abandon_undo_snapshot_job(App& app, tabs::Tab& tab) {
    if (!tab.undo_snapshot_job) {
        return;
    }
    app.abandoned_jobs.adopt(std::move(tab.undo_snapshot_job->handle.thread));
    tab.undo_snapshot_job.reset();
}

} // namespace

void start_undo_snapshot_job(App& app, tabs::Tab& tab) {
    tab.prepared_undo_snapshot.reset();
    abandon_undo_snapshot_job(app, tab);
    if (!tab.document) {
        return;
    }
    const std::uint64_t key = tab.document->edit_counter;
    tab.undo_snapshot_job = jobs::launch_undo_snapshot_job(
        core::document::snapshot_document_for_edit(*tab.document),
        key,
        static_cast<std::uint8_t>(i18n::thread_language()),
        app.repaint_handle);
    tab.undo_snapshot_job->document_serial = tab.document_serial;
}

void receive_undo_snapshot(tabs::Tab& tab) {
    if (!tab.undo_snapshot_job) {
        return;
    }
    std::optional<jobs::UndoSnapshotResult> result = jobs::receive_undo_snapshot_result(*tab.undo_snapshot_job);
    if (!tab.undo_snapshot_job->handle.stop->load()) {
        return;
    }
    const std::uint64_t key = tab.undo_snapshot_job->key;
    const std::uint64_t serial = tab.undo_snapshot_job->document_serial;
    // The thread raised the flag after its message went in: all it has left
    // is the repaint request, so joining it here does not wait.
    tab.undo_snapshot_job.reset();
    // A job started on a document the tab no longer holds (it was opened
    // again in its place) wrote that document: its counter may well equal
    // the new one's, its content does not.
    if (result && *result && tab.document && serial == tab.document_serial) {
        tab.prepared_undo_snapshot =
            jobs::PreparedUndoSnapshot{.key = key, .document_serial = serial, .snapshot = std::move(**result)};
    }
}

namespace {

bool prepared_matches(const tabs::Tab& tab, const jobs::PreparedUndoSnapshot& prepared) {
    return tab.document && prepared.key == tab.document->edit_counter &&
           prepared.document_serial == tab.document_serial;
}

} // namespace

std::optional<core::document::EditSnapshot> take_prepared_undo_snapshot(tabs::Tab& tab) {
    receive_undo_snapshot(tab);
    std::optional<jobs::PreparedUndoSnapshot> prepared = std::exchange(tab.prepared_undo_snapshot, std::nullopt);
    if (!prepared || !prepared_matches(tab, *prepared)) {
        return std::nullopt;
    }
    return std::move(prepared->snapshot);
}

std::optional<core::document::EditSnapshot> peek_prepared_undo_snapshot(tabs::Tab& tab) {
    receive_undo_snapshot(tab);
    if (!tab.prepared_undo_snapshot || !prepared_matches(tab, *tab.prepared_undo_snapshot)) {
        return std::nullopt;
    }
    return tab.prepared_undo_snapshot->snapshot;
}

} // namespace quorvane::app::app
