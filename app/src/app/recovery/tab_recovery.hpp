// The per-tab machinery that keeps a recovery copy of a document with
// unsaved changes: called every frame, it arms a deadline one interval after
// a change is first seen, takes the copy's lock, and writes the copy on a
// thread named "copie de récupération" from a snapshot, so the interface
// never waits. Saving the document or switching copies off removes the copy.
#pragma once

#include "app/src/app/recovery/recovery_files.hpp"
#include "app/src/ui/repaint.hpp"
#include "core/src/support/channel.hpp"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quorvane::app::app::recovery {

// What a copy reads of the tab's document.
struct RecoveryDocument {
    bool has_unsaved_changes = false;
    std::uint64_t change_counter = 0;
    std::optional<std::filesystem::path> path{};
    // Taken on the interface thread: a snapshot of the open document; the
    // function it returns runs on the copy thread and gives the whole file.
    std::function<std::function<std::expected<std::vector<std::uint8_t>, std::string>()>()>
        snapshot{};
};

// The reply of one copy job: nothing on success, else the failure text.
using CopyReply = std::expected<void, std::string>;

struct RecoveryJob {
    std::uint64_t revision = 0;
    core::support::Receiver<CopyReply> reply;
    std::chrono::steady_clock::time_point started{};
    std::shared_ptr<std::atomic<bool>> finished{};
};

struct TabRecovery {
    bool has_copy = false;
    std::uint64_t copied_revision = 0;
    std::optional<RecoveryJob> job{};
    std::string name = new_recovery_file_name();
    std::optional<RecoveryLock> lock{};
    std::optional<std::string> last_failure{};
    std::optional<std::chrono::steady_clock::time_point> deadline{};
    std::shared_ptr<std::atomic<bool>> discarded = std::make_shared<std::atomic<bool>>(false);

    TabRecovery() = default;
    TabRecovery(TabRecovery&&) = default;
    TabRecovery& operator=(TabRecovery&&) = default;
    // Releases the lock and removes N".lock"; the copy files stay.
    ~TabRecovery();
};

// One frame's step for one tab. `interval` none: copies are off. Returns true
// when this call recorded the tab's first failure since its last success.
bool recovery_copies_job(
    TabRecovery& recovery,
    const RecoveryDocument* document,
    const std::filesystem::path& folder,
    std::optional<std::chrono::nanoseconds> interval,
    const ui::RepaintHandle& repaint);

// Records a failed attempt; logs when the text is new; true when it is the
// first failure since the last success.
bool note_recovery_failure(TabRecovery& recovery, const std::string& text);

// The failure text of an attempt whose job did not run.
std::string recovery_interrupted_reason();

// The tab goes: a running job removes what it writes; the copy files go now.
void discard_recovery_copy(
    TabRecovery& recovery, const std::optional<std::filesystem::path>& folder);

} // namespace quorvane::app::app::recovery
