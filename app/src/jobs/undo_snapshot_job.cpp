#include "app/src/jobs/undo_snapshot_job.hpp"

#include "app/src/i18n/translate.hpp"
#include "core/src/support/logging.hpp"
#include "core/src/support/thread.hpp"

namespace quorvane::app::jobs {

namespace {

// Takes the pair out of the slot, leaving it empty.
std::optional<UndoSnapshotWork> take_work(UndoSnapshotWorkSlot& slot) {
    const std::lock_guard lock(slot.mutex);
    return std::exchange(slot.pair, std::nullopt);
}

} // namespace

UndoSnapshotResult undo_snapshot_work(core::document::DocumentEditSource source) {
    return core::document::load_edit_working_copy(source);
}

UndoSnapshotResult undo_snapshot_fault_value() {
    return std::unexpected(
        core::error::CoreError{core::error::Interrupted{"panique pendant l'instantané"}});
}

void post_undo_snapshot_result(
    core::support::Sender<UndoSnapshotResult> sender,
    const StopFlag& stop,
    const JobRepaintHandle& repaint,
    UndoSnapshotResult message) {
    // A tab that gave the job up has dropped the receiving end: the message
    // goes at once.
    sender.send(std::move(message));
    stop->store(true);
    request_repaint_from_job(repaint);
}

void undo_snapshot_thread_main(UndoSnapshotStart start) {
    i18n::set_thread_language(static_cast<i18n::UiLanguage>(start.language));
    std::optional<UndoSnapshotWork> pair = take_work(*start.slot);
    if (!pair) {
        return;
    }
    UndoSnapshotResult result = pair->work();
    pair->fault = nullptr;
    post_undo_snapshot_result(std::move(start.sender), start.stop, start.repaint, std::move(result));
}

UndoSnapshotJob launch_undo_snapshot_job(
    core::document::DocumentEditSource source,
    std::uint64_t key,
    std::uint8_t language,
    const JobRepaintHandle& repaint,
    const ThreadStarter& start_thread) {
    auto [sender, receiver] = core::support::channel<UndoSnapshotResult>();
    UndoSnapshotJob job{
        .key = key,
        .handle = TabJobHandle<UndoSnapshotResult>{
            .receiver = std::move(receiver),
            .started = std::chrono::steady_clock::now(),
        },
    };
    auto slot = std::make_shared<UndoSnapshotWorkSlot>();
    slot->pair = UndoSnapshotWork{
        .work = [source = std::move(source)] { return undo_snapshot_work(source); },
        .fault = [] { return undo_snapshot_fault_value(); },
    };
    const StopFlag stop = job.handle.stop;
    const DoneFlag done = job.handle.thread.done;
    auto body = [start = std::make_shared<UndoSnapshotStart>(UndoSnapshotStart{
                     .sender = sender,
                     .slot = slot,
                     .stop = stop,
                     .repaint = repaint,
                     .language = language,
                 }),
                 done] {
        // The starting record is moved into the body, so that its sending end
        // goes with it: also while a fault unwinds it, when nothing is
        // posted, the flag stays down and the channel closes.
        try {
            undo_snapshot_thread_main(std::move(*start));
        } catch (...) {
        }
        done->store(true);
    };
    auto thread = start_thread ? start_thread("instantané d'annulation", std::move(body))
                               : core::support::spawn_named("instantané d'annulation", std::move(body));
    if (thread) {
        job.handle.thread.thread = std::move(*thread);
        return job;
    }
    core::support::logger("quorvane_app::jobs")
        ->error("thread d'arrière-plan impossible à créer : {}", thread.error());
    if (std::optional<UndoSnapshotWork> pair = take_work(*slot)) {
        UndoSnapshotResult fault = pair->fault();
        post_undo_snapshot_result(std::move(sender), stop, repaint, std::move(fault));
    }
    done->store(true);
    return job;
}

std::optional<UndoSnapshotResult> receive_undo_snapshot_result(const UndoSnapshotJob& job) {
    if (!job.handle.stop->load()) {
        return std::nullopt;
    }
    return job.handle.receiver.try_recv();
}

} // namespace quorvane::app::jobs
