// Recovery copies at start: the copies that no running instance owns
// (their lock is free), found in the recovery folder newest first, and the
// claim of a copy handed over by a graphics relaunch, which keeps its lock.
#pragma once

#include "app/src/app/recovery/recovery_files.hpp"

#include <chrono>
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

namespace quorvane::app::app::recovery {

struct FoundRecoveryCopy {
    std::filesystem::path copy_path{};
    std::optional<std::filesystem::path> original_path{};
    std::optional<std::filesystem::file_time_type> modified{};
};

// The copies of `folder`, newest first (those without a time last). Copies
// locked by a running process and the one named `own_name` are skipped; a
// copy without its ".txt" file is an orphan and its ".pdf" is removed.
std::vector<FoundRecoveryCopy>
scan_recovery_folder(const std::filesystem::path& folder, std::string_view own_name = {});

struct ClaimedRelaunchCopy {
    std::filesystem::path copy_path{};
    std::optional<std::filesystem::path> original_path{};
    RecoveryLock lock;
};

// Takes the lock of a copy handed over by a relaunch and drops it from
// `found`; none, with the warning "copie de relance déjà prise par une autre
// instance", when another process holds it or it cannot be taken.
std::optional<ClaimedRelaunchCopy> claim_relaunch_copy(
    const std::filesystem::path& copy_path,
    const std::optional<std::filesystem::path>& original_path,
    std::vector<FoundRecoveryCopy>& found);

} // namespace quorvane::app::app::recovery
