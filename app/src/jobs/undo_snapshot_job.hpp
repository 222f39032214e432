// The job "instantané d'annulation": after a change, the state the next
// undo entry will keep is written out ahead of time on a thread of its own,
// so that the next change does not wait for it. The tab keeps the job with
// the document's edit counter at launch as its key; a result whose key no
// longer matches the document is dropped, never installed.
#pragma once

#include "app/src/jobs/repaint.hpp"
#include "app/src/jobs/tab_job_handle.hpp"
#include "core/src/document/edit_snapshot.hpp"
#include "core/src/error/core_error.hpp"
#include "core/src/support/channel.hpp"

#include <cstdint>
#include <expected>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>

namespace quorvane::app::jobs {

using UndoSnapshotResult = std::expected<core::document::EditSnapshot, core::error::CoreError>;

// The job of a tab with its key. The edit counter alone does not name a
// state: every document installed in the tab counts from where it was
// opened, so the job also keeps which installed document it was started on.
struct UndoSnapshotJob {
    std::uint64_t key = 0;
    std::uint64_t document_serial = 0;
    TabJobHandle<UndoSnapshotResult> handle;
};

// A prepared snapshot with the edit counter it was taken at and the
// installed document it belongs to.
struct PreparedUndoSnapshot {
    std::uint64_t key = 0;
    std::uint64_t document_serial = 0;
    core::document::EditSnapshot snapshot{};
};

// The work and the value posted in its place when it cannot run; whoever
// takes the pair out of the slot first runs one of them.
struct UndoSnapshotWork {
    std::function<UndoSnapshotResult()> work{};
    std::function<UndoSnapshotResult()> fault{};
};

struct UndoSnapshotWorkSlot {
    std::mutex mutex{};
    std::optional<UndoSnapshotWork> pair{};
};

// What the thread starts with.
struct UndoSnapshotStart {
    core::support::Sender<UndoSnapshotResult> sender;
    std::shared_ptr<UndoSnapshotWorkSlot> slot{};
    StopFlag stop{};
    JobRepaintHandle repaint{};
    std::uint8_t language = 0; // an i18n::UiLanguage byte
};

// Writes the document out from `source`, under the engine lock.
UndoSnapshotResult undo_snapshot_work(core::document::DocumentEditSource source);

// The internal error "panique pendant l'instantané".
UndoSnapshotResult undo_snapshot_fault_value();

// Sends the message (released at once when nobody listens any more), then
// raises the stop flag, then asks for a repaint.
void post_undo_snapshot_result(
    core::support::Sender<UndoSnapshotResult> sender,
    const StopFlag& stop,
    const JobRepaintHandle& repaint,
    UndoSnapshotResult message);

// The thread's body: the launcher's language, the pair taken out of the slot,
// the work run and its result posted. An empty slot posts nothing; a fault
// inside the work ends the thread without posting.
void undo_snapshot_thread_main(UndoSnapshotStart start);

// Starts the job on `source` with the key `key`. When no thread can be
// made, logs "thread d'arrière-plan impossible à créer : {}" and posts the
// fault value here, so that the flag is already raised on return.
UndoSnapshotJob launch_undo_snapshot_job(
    core::document::DocumentEditSource source,
    std::uint64_t key,
    std::uint8_t language,
    const JobRepaintHandle& repaint,
    const ThreadStarter& start_thread = {});

// Reads a finished job's message without waiting: none while it runs (flag
// down), and none when the job posted nothing.
std::optional<UndoSnapshotResult> receive_undo_snapshot_result(const UndoSnapshotJob& job);

} // namespace quorvane::app::jobs
