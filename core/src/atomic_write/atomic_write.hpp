// Atomic file replacement: the one way the program replaces a file on disk.
// The new content is written in full into a temporary file beside the target
// (".~quorvane-<pid>-<counter>-<name>.tmp"), made durable, and renamed over
// the target, so a reader sees the old file or the whole new one, never a
// partial write. Symbolic links leading to the target are followed, so the
// link stays and the file it points to is replaced. Temporary files left by a
// killed writer are swept at the next write into the same folder once they
// are 60 s old and no longer locked.
#pragma once

#include "core/src/error/core_error.hpp"

#include <sys/types.h>

#include <cstdint>
#include <expected>
#include <filesystem>
#include <span>

namespace quorvane::core::atomic_write {

// The file-system calls of a replacement, so tests can make any step fail.
// Each has the POSIX signature and convention (-1 and errno on failure).
struct FileSystemOps {
    int (*open)(const char* path, int flags, mode_t mode);
    int (*flock)(int fd, int operation);
    ssize_t (*write)(int fd, const void* data, size_t size);
    int (*fchmod)(int fd, mode_t mode);
    int (*fsync)(int fd);
    int (*close)(int fd);
    int (*rename)(const char* from, const char* to);
    int (*unlink)(const char* path);
};

// The real system calls.
const FileSystemOps& system_file_system();

// An open temporary file; closes the descriptor when dropped (the file stays).
class TempFile {
public:
    TempFile(std::filesystem::path path, int fd, const FileSystemOps& ops)
        : path_(std::move(path))
        , fd_(fd)
        , ops_(&ops) {}
    TempFile(TempFile&& other) noexcept;
    TempFile& operator=(TempFile&&) = delete;
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;
    ~TempFile();

    [[nodiscard]] const std::filesystem::path& path() const { return path_; }
    [[nodiscard]] int fd() const { return fd_; }
    // Closes the descriptor now; the error of close(2), if any.
    std::expected<void, error::OsError> close();

private:
    std::filesystem::path path_;
    int fd_;
    const FileSystemOps* ops_;
};

// Writes `data` as the new content of `path`; returns the path actually
// replaced (after following links). Failures are FileAccess carrying `path`
// as given and the system error of the failing step; the target is never
// touched before the final rename.
std::expected<std::filesystem::path, error::CoreError>
replace_file_atomically(const std::filesystem::path& path, std::span<const std::uint8_t> data);
std::expected<std::filesystem::path, error::CoreError> replace_file_atomically(
    const std::filesystem::path& path,
    std::span<const std::uint8_t> data,
    const FileSystemOps& ops);

// The same, without the resolved path.
std::expected<void, error::CoreError>
write_file_atomically(const std::filesystem::path& path, std::span<const std::uint8_t> data);

// Follows symbolic links from `path` to the file a write must replace: up to
// 39 links; 40 or more (or a loop) fail with "trop de liens symboliques
// imbriqués". A path where nothing exists yet is returned unchanged.
std::expected<std::filesystem::path, error::OsError>
resolve_write_target_path(const std::filesystem::path& path);

// Deletes temporary files of this program in `folder` that are at least 60 s
// old and not locked by their writer. Never fails.
void remove_stale_atomic_temp_files(const std::filesystem::path& folder);

// Creates a new, empty temporary file for `target` in `folder`, exclusively,
// open for writing.
std::expected<TempFile, error::OsError>
create_atomic_temp_file(const std::filesystem::path& folder, const std::filesystem::path& target);
std::expected<TempFile, error::OsError> create_atomic_temp_file(
    const std::filesystem::path& folder,
    const std::filesystem::path& target,
    const FileSystemOps& ops);

// The name part a temporary file takes from its target: the first 64
// characters of the target's last component (decoded as UTF-8, invalid
// sequences replaced by U+FFFD); empty when that is not a plain name.
std::string temp_name_part(const std::filesystem::path& target);

// The read-only refusal of document saves: when `resolved_target` exists and
// none of its write permission bits is set, a permission-denied error whose
// text is "le fichier est en lecture seule"; otherwise (writable, missing, or
// unreadable status) nothing. replace_file_atomically itself replaces a
// read-only file and keeps its mode; callers that must refuse one check first.
std::expected<void, error::OsError>
refuse_read_only_target(const std::filesystem::path& resolved_target);

// Flushes `path` (a file or a folder) to stable storage; errors are ignored.
void fsync_path(const std::filesystem::path& path);

} // namespace quorvane::core::atomic_write
