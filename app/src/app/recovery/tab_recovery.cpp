#include "app/src/app/recovery/tab_recovery.hpp"

#include "app/src/i18n/translate.hpp"
#include "core/src/support/logging.hpp"
#include "core/src/support/thread.hpp"

namespace quorvane::app::app::recovery {

namespace fs = std::filesystem;

namespace {

auto log() {
    return core::support::logger("quorvane_app::app::recovery");
}

// Takes the reply of a finished copy job, if one has come.
bool collect_finished_job(TabRecovery& recovery) {
    if (!recovery.job) {
        return false;
    }
    auto reply = recovery.job->reply.try_recv();
    if (!reply) {
        return false;
    }
    const std::uint64_t revision = recovery.job->revision;
    recovery.job.reset();
    if (!*reply) {
        return note_recovery_failure(recovery, reply->error());
    }
    recovery.has_copy = true;
    recovery.copied_revision = revision;
    if (recovery.last_failure) {
        recovery.last_failure.reset();
        log()->info("copie de récupération de nouveau écrite");
    }
    return false;
}

// No copy is wanted: drop the deadline, the copy files and their lock.
void remove_copy(TabRecovery& recovery, const fs::path& folder) {
    recovery.deadline.reset();
    if (recovery.has_copy) {
        remove_recovery_copy_files(folder, recovery.name);
        if (recovery.lock) {
            recovery.lock->release_and_remove();
            recovery.lock.reset();
        }
    }
    recovery.has_copy = false;
}

void start_copy_job(
    TabRecovery& recovery,
    const RecoveryDocument& document,
    const fs::path& folder,
    const ui::RepaintHandle& repaint) {
    auto [sender, receiver] = core::support::channel<CopyReply>();
    auto finished = std::make_shared<std::atomic<bool>>(false);
    auto produce = document.snapshot ? document.snapshot() : nullptr;
    auto body = [produce = std::move(produce),
                 folder,
                 name = recovery.name,
                 path = document.path,
                 discarded = recovery.discarded]() -> CopyReply {
        if (!produce) {
            return std::unexpected(recovery_interrupted_reason());
        }
        auto bytes = produce();
        if (!bytes) {
            return std::unexpected(bytes.error());
        }
        return write_recovery_copy_files(folder, name, *bytes, path, *discarded);
    };
    const i18n::UiLanguage language = i18n::thread_language();
    auto cell = std::make_shared<std::optional<decltype(body)>>(std::move(body));
    auto thread = core::support::spawn_named(
        "copie de récupération", [cell, sender, finished, repaint, language] {
            i18n::set_thread_language(language);
            CopyReply reply = std::unexpected(recovery_interrupted_reason());
            if (auto job = std::exchange(*cell, std::nullopt)) {
                try {
                    reply = (*job)();
                } catch (...) {
                    // An internal fault of the job fails this attempt only.
                }
            }
            sender.send(std::move(reply));
            finished->store(true);
            repaint.request_repaint();
        });
    if (thread) {
        thread->detach();
    } else {
        core::support::logger("quorvane_app::jobs")
            ->error("thread d'arrière-plan impossible à créer : {}", thread.error());
        cell->reset();
        sender.send(std::unexpected(recovery_interrupted_reason()));
        finished->store(true);
        repaint.request_repaint();
    }
    recovery.job = RecoveryJob{
        .revision = document.change_counter,
        .reply = std::move(receiver),
        .started = std::chrono::steady_clock::now(),
        .finished = std::move(finished)};
}

} // namespace

TabRecovery::~TabRecovery() {
    if (lock) {
        lock->release_and_remove();
    }
}

std::string recovery_interrupted_reason() {
    return std::string(i18n::tr("recovery-reason-interrupted"));
}

bool note_recovery_failure(TabRecovery& recovery, const std::string& text) {
    const bool first = !recovery.last_failure.has_value();
    if (first || *recovery.last_failure != text) {
        log()->error("copie de récupération impossible : {}", text);
    }
    recovery.last_failure = text;
    return first;
}

bool recovery_copies_job(
    TabRecovery& recovery,
    const RecoveryDocument* document,
    const fs::path& folder,
    std::optional<std::chrono::nanoseconds> interval,
    const ui::RepaintHandle& repaint) {
    bool result = collect_finished_job(recovery);
    if (!document) {
        return result;
    }
    if (!interval || !document->has_unsaved_changes) {
        remove_copy(recovery, folder);
        return result;
    }
    if ((recovery.has_copy && recovery.copied_revision == document->change_counter) ||
        recovery.job) {
        return result;
    }
    const auto now = std::chrono::steady_clock::now();
    if (!recovery.deadline) {
        recovery.deadline = now + *interval;
    }
    if (now < *recovery.deadline) {
        repaint.request_repaint_after(*recovery.deadline - now);
        return result;
    }
    recovery.deadline.reset();
    if (!recovery.lock) {
        auto taken = take_recovery_lock(folder, recovery.name);
        if (auto* lock = std::get_if<RecoveryLock>(&taken)) {
            recovery.lock = std::move(*lock);
        } else if (std::holds_alternative<LockTakenElsewhere>(taken)) {
            recovery.name = new_recovery_file_name();
            return result;
        } else {
            recovery.deadline = now + *interval;
            repaint.request_repaint_after(*interval);
            return note_recovery_failure(recovery, std::get<std::string>(taken)) || result;
        }
    }
    start_copy_job(recovery, *document, folder, repaint);
    return result;
}

void discard_recovery_copy(TabRecovery& recovery, const std::optional<fs::path>& folder) {
    if (recovery.job) {
        recovery.job.reset();
        recovery.discarded->store(true);
        if (folder) {
            remove_recovery_copy_files(*folder, recovery.name);
        }
    } else if (folder && recovery.has_copy) {
        remove_recovery_copy_files(*folder, recovery.name);
    }
    recovery.has_copy = false;
}

} // namespace quorvane::app::app::recovery
