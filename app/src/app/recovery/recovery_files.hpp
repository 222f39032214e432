// The files of a recovery copy named N in the folder "recuperation" of the
// data folder: N".pdf" (the whole document, replaced atomically), N".txt"
// (the document's own path, encoded) and N".lock", on which the owning
// process holds an exclusive advisory lock. The lock is the only agreement
// between instances sharing a data folder: a copy whose lock is held belongs
// to a running process and nobody else touches it.
#pragma once

#include "app/src/graphics/path_text.hpp"

#include <atomic>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace quorvane::app::app::recovery {

using graphics::decode_native_hex_value;
using graphics::encode_path_text;

inline constexpr std::string_view recovery_folder_name = "recuperation";

// "recuperation-{pid}-{nanoseconds since 1970}-{counter}"; never a dot.
std::string new_recovery_file_name();

// A held lock on N".lock": the descriptor closes when the value goes; the
// file stays unless remove_lock_file is called.
class RecoveryLock {
public:
    RecoveryLock(std::filesystem::path path, int fd)
        : path_(std::move(path))
        , fd_(fd) {}
    RecoveryLock(RecoveryLock&& other) noexcept
        : path_(std::move(other.path_))
        , fd_(std::exchange(other.fd_, -1)) {}
    RecoveryLock& operator=(RecoveryLock&& other) noexcept;
    RecoveryLock(const RecoveryLock&) = delete;
    RecoveryLock& operator=(const RecoveryLock&) = delete;
    ~RecoveryLock();

    [[nodiscard]] const std::filesystem::path& path() const { return path_; }
    // Releases the lock and removes the lock file (errors ignored).
    void release_and_remove();

private:
    std::filesystem::path path_;
    int fd_ = -1;
};

struct LockTakenElsewhere {};

// Creates `folder` and takes the lock of "{name}.lock" without waiting.
std::variant<RecoveryLock, LockTakenElsewhere, std::string>
take_recovery_lock(const std::filesystem::path& folder, std::string_view name);

// Removes N".txt" and N".pdf", ignoring errors.
void remove_recovery_copy_files(const std::filesystem::path& folder, std::string_view name);

// The body of a copy job: N".pdf" atomically, then N".txt"; when `discarded`
// is raised after a write, what was written is removed again. The error
// text of the step that failed.
std::expected<void, std::string> write_recovery_copy_files(
    const std::filesystem::path& folder,
    std::string_view name,
    std::span<const std::uint8_t> pdf,
    const std::optional<std::filesystem::path>& original_path,
    const std::atomic<bool>& discarded);

} // namespace quorvane::app::app::recovery
