// A recovery copy written now, on the interface thread, for the way out of
// the process (a close asked by the system, a graphics relaunch): it first
// waits up to 10 s for the tab's running copy writer, then writes the copy
// with the same writer the periodic copies use.
#pragma once

#include "app/src/app/recovery/tab_recovery.hpp"
#include "app/src/app/recovery/recovery_files.hpp"

#include <chrono>
#include <expected>
#include <filesystem>
#include <string>

namespace quorvane::core::document {
struct OpenDocument;
}

namespace quorvane::app::app::recovery {

struct RecoveryDocument;

inline constexpr std::chrono::seconds running_writer_wait{10};

// The full path of the copy written ("{folder}/{name}.pdf"), or the
// writer's error text. A writer that does not finish within `wait` is let
// go and the copy takes a fresh name, so two writers never share a file.
std::expected<std::filesystem::path, std::string> write_recovery_copy_now(
    TabRecovery& recovery,
    const RecoveryDocument& document,
    const std::filesystem::path& folder,
    std::chrono::nanoseconds wait = running_writer_wait);

} // namespace quorvane::app::app::recovery
