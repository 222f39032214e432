#include "app/src/app/recovery/immediate_copy.hpp"

#include <thread>
#include <variant>

namespace quorvane::app::app::recovery {

namespace {

// Waits for the running writer; true when it finished in time.
bool wait_for_writer(const RecoveryJob& job, std::chrono::nanoseconds wait) {
    const auto deadline = std::chrono::steady_clock::now() + wait;
    while (!job.finished->load()) {
        if (std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

} // namespace

std::expected<std::filesystem::path, std::string> write_recovery_copy_now(
    TabRecovery& recovery,
    const RecoveryDocument& document,
    const std::filesystem::path& folder,
    std::chrono::nanoseconds wait) {
    if (recovery.job) {
        RecoveryJob job = std::move(*recovery.job);
        recovery.job.reset();
        if (wait_for_writer(job, wait)) {
            (void)job.reply.try_recv();
        } else {
            // The late writer keeps its file; this copy goes to a new one,
            // with a lock of its own.
            recovery.discarded = std::make_shared<std::atomic<bool>>(false);
            recovery.name = new_recovery_file_name();
            recovery.lock.reset();
            recovery.has_copy = false;
        }
    }
    if (!recovery.lock) {
        auto taken = take_recovery_lock(folder, recovery.name);
        if (auto* lock = std::get_if<RecoveryLock>(&taken)) {
            recovery.lock = std::move(*lock);
        } else if (const auto* text = std::get_if<std::string>(&taken)) {
            return std::unexpected(*text);
        } else {
            recovery.name = new_recovery_file_name();
            return write_recovery_copy_now(recovery, document, folder, wait);
        }
    }
    auto produce = document.snapshot ? document.snapshot() : nullptr;
    if (!produce) {
        return std::unexpected(recovery_interrupted_reason());
    }
    auto bytes = produce();
    if (!bytes) {
        return std::unexpected(bytes.error());
    }
    const std::atomic<bool> kept{false};
    if (auto written = write_recovery_copy_files(folder, recovery.name, *bytes, document.path, kept); !written) {
        return std::unexpected(written.error());
    }
    recovery.has_copy = true;
    recovery.copied_revision = document.change_counter;
    recovery.last_failure.reset();
    return folder / (recovery.name + ".pdf");
}

} // namespace quorvane::app::app::recovery
