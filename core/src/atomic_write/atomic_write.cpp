#include "core/src/atomic_write/atomic_write.hpp"

#include "core/src/support/logging.hpp"
#include "core/src/support/utf8.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <ctime>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quorvane::core::atomic_write {

namespace fs = std::filesystem;
using error::CoreError;
using error::OsError;

namespace {

constexpr std::size_t max_links = 40;
constexpr std::size_t name_part_characters = 64;
constexpr long stale_after_seconds = 60;
constexpr std::string_view temp_prefix = ".~quorvane-";
constexpr std::string_view temp_suffix = ".tmp";

// The process-wide counter of temporary names; never reset.
std::atomic<std::uint64_t> temp_counter{0};

OsError last_os_error() {
    return error::os_error_from_errno(errno);
}

OsError nul_in_path_error() {
    return error::os_error_with_text(
        std::errc::invalid_argument, "file name contained an unexpected NUL byte");
}

bool has_nul(const fs::path& path) {
    return path.native().find('\0') != std::string::npos;
}

CoreError file_access(const fs::path& given, OsError error) {
    return CoreError{error::FileAccess{given.string(), std::move(error)}};
}

template <class Call>
int retry_interrupted(Call call) {
    int result = 0;
    do {
        result = call();
    } while (result == -1 && errno == EINTR);
    return result;
}

// The folder a temporary file goes into: the target's parent, "." for a bare name.
fs::path temp_folder_of(const fs::path& target) {
    fs::path parent = target.parent_path();
    return parent.empty() ? fs::path(".") : parent;
}

// The last component when it is a plain name (not "/", ".", ".."), the way a
// path's file name is understood when "." components are ignored.
std::string_view last_plain_name(std::string_view path) {
    std::string_view last;
    std::size_t pos = 0;
    while (pos <= path.size()) {
        const std::size_t slash = path.find('/', pos);
        const std::size_t end = slash == std::string_view::npos ? path.size() : slash;
        const std::string_view component = path.substr(pos, end - pos);
        if (!component.empty() && component != ".") {
            last = component;
        }
        if (slash == std::string_view::npos) {
            break;
        }
        pos = slash + 1;
    }
    return last == ".." ? std::string_view{} : last;
}

// The first `count` characters of `bytes` read as UTF-8, invalid sequences
// replaced by U+FFFD.
std::string utf8_lossy_prefix(std::string_view bytes, std::size_t count) {
    std::string out;
    for (std::size_t pos = 0, taken = 0; pos < bytes.size() && taken < count; ++taken) {
        support::append_utf8(out, support::next_code_point(bytes, pos));
    }
    return out;
}

bool is_temp_name(std::string_view name) {
    return name.size() >= temp_prefix.size() && name.starts_with(temp_prefix) &&
           name.ends_with(temp_suffix) && support::is_valid_utf8(name);
}

// Whether a sweep may delete the entry `name` of the open folder `dir_fd`.
bool stale_and_unlocked(int dir_fd, const char* name) {
    struct stat status{};
    if (fstatat(dir_fd, name, &status, AT_SYMLINK_NOFOLLOW) != 0) {
        return false;
    }
    if (status.st_mtim.tv_nsec < 0 || status.st_mtim.tv_nsec >= 1'000'000'000) {
        return false;
    }
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    long long elapsed = static_cast<long long>(now.tv_sec) - status.st_mtim.tv_sec;
    if (now.tv_nsec < status.st_mtim.tv_nsec) {
        --elapsed; // whole seconds only
    }
    if (elapsed < stale_after_seconds) {
        return false; // also a modification time in the future
    }
    const int fd = openat(dir_fd, name, O_RDWR | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    // A writer that still owns the file holds this lock.
    const bool unlocked = flock(fd, LOCK_EX | LOCK_NB) == 0;
    ::close(fd); // drops the lock
    return unlocked;
}

int system_open(const char* path, int flags, mode_t mode) {
    return ::open(path, flags, mode);
}

const FileSystemOps system_ops{
    .open = system_open,
    .flock = ::flock,
    .write = ::write,
    .fchmod = ::fchmod,
    .fsync = ::fsync,
    .close = ::close,
    .rename = ::rename,
    .unlink = ::unlink,
};

std::expected<void, OsError>
write_all(int fd, std::span<const std::uint8_t> data, const FileSystemOps& ops) {
    while (!data.empty()) {
        const ssize_t written = ops.write(fd, data.data(), data.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return std::unexpected(last_os_error());
        }
        if (written == 0) {
            return std::unexpected(
                error::os_error_with_text(std::errc::io_error, "failed to write whole buffer"));
        }
        data = data.subspan(static_cast<std::size_t>(written));
    }
    return {};
}

// Once the temporary file exists: lock it, write the data, restore the old
// mode, flush and close it. On failure the
// temporary file is closed and deleted.
std::expected<void, OsError> fill_temp_file(
    TempFile& temp,
    std::span<const std::uint8_t> data,
    std::optional<mode_t> old_mode,
    const FileSystemOps& ops) {
    auto fail = [&](OsError e) -> std::expected<void, OsError> {
        (void)temp.close();
        ops.unlink(temp.path().c_str());
        return std::unexpected(std::move(e));
    };
    try {
        // Only tells the sweep of other writers that this file is in use.
        (void)ops.flock(temp.fd(), LOCK_EX | LOCK_NB);
        if (auto written = write_all(temp.fd(), data, ops); !written) {
            return fail(written.error());
        }
    } catch (...) {
        (void)temp.close();
        ops.unlink(temp.path().c_str());
        throw;
    }
    if (old_mode) {
        const mode_t mode = *old_mode & 07777;
        if (retry_interrupted([&] { return ops.fchmod(temp.fd(), mode); }) != 0) {
            return fail(last_os_error());
        }
    }
    if (retry_interrupted([&] { return ops.fsync(temp.fd()); }) != 0) {
        return fail(last_os_error());
    }
    // Closing after fsync cannot lose data that fsync reported as durable;
    // an error here is not a reason to keep the old file.
    (void)temp.close();
    return {};
}

} // namespace

const FileSystemOps& system_file_system() {
    return system_ops;
}

TempFile::TempFile(TempFile&& other) noexcept
    : path_(std::move(other.path_))
    , fd_(std::exchange(other.fd_, -1))
    , ops_(other.ops_) {}

TempFile::~TempFile() {
    (void)close();
}

std::expected<void, OsError> TempFile::close() {
    if (fd_ < 0) {
        return {};
    }
    const int fd = std::exchange(fd_, -1);
    if (ops_->close(fd) != 0) {
        return std::unexpected(last_os_error());
    }
    return {};
}

std::expected<fs::path, OsError> resolve_write_target_path(const fs::path& path) {
    fs::path current = path;
    std::size_t links = 0;
    for (;;) {
        struct stat status{};
        if (has_nul(current) || lstat(current.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) {
            // Nothing there yet (or not a link): written under the name that leads to it.
            return current;
        }
        std::string content(
            static_cast<std::size_t>(status.st_size > 0 ? status.st_size : 255) + 1, '\0');
        for (;;) {
            const ssize_t n = readlink(current.c_str(), content.data(), content.size());
            if (n < 0) {
                return std::unexpected(last_os_error());
            }
            if (static_cast<std::size_t>(n) < content.size()) {
                content.resize(static_cast<std::size_t>(n));
                break;
            }
            content.resize(content.size() * 2); // the link grew since lstat
        }
        const fs::path parent = current.parent_path();
        current = parent.empty() ? fs::path(content) : parent / content;
        if (++links >= max_links) {
            return std::unexpected(error::os_error_with_text(
                std::errc::invalid_argument, "trop de liens symboliques imbriqués"));
        }
    }
}

void remove_stale_atomic_temp_files(const fs::path& folder) {
    if (has_nul(folder)) {
        return;
    }
    DIR* dir = opendir(folder.c_str());
    if (dir == nullptr) {
        return;
    }
    const int dir_fd = dirfd(dir);
    std::vector<std::string> stale;
    while (const dirent* entry = readdir(dir)) {
        const std::string_view name(entry->d_name);
        if (is_temp_name(name) && stale_and_unlocked(dir_fd, entry->d_name)) {
            stale.emplace_back(name);
        }
    }
    for (const std::string& name : stale) {
        if (unlinkat(dir_fd, name.c_str(), 0) == 0) {
            support::logger("quorvane_core::atomic_write")
                ->info("temporaire orphelin effacé : {}", (folder / name).string());
        }
    }
    closedir(dir);
}

std::string temp_name_part(const fs::path& target) {
    return utf8_lossy_prefix(last_plain_name(target.native()), name_part_characters);
}

std::expected<TempFile, OsError>
create_atomic_temp_file(const fs::path& folder, const fs::path& target) {
    return create_atomic_temp_file(folder, target, system_ops);
}

std::expected<TempFile, OsError>
create_atomic_temp_file(const fs::path& folder, const fs::path& target, const FileSystemOps& ops) {
    const std::string name_part = temp_name_part(target);
    const pid_t pid = getpid();
    for (;;) {
        const std::uint64_t counter = temp_counter.fetch_add(1);
        const fs::path candidate =
            folder / (std::string(temp_prefix) + std::to_string(pid) + "-" +
                      std::to_string(counter) + "-" + name_part + std::string(temp_suffix));
        if (has_nul(candidate)) {
            return std::unexpected(nul_in_path_error());
        }
        const int fd = ops.open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            return TempFile(candidate, fd, ops);
        }
        if (errno != EEXIST) {
            return std::unexpected(last_os_error());
        }
    }
}

void fsync_path(const fs::path& path) {
    if (has_nul(path)) {
        return;
    }
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return;
    }
    (void)retry_interrupted([&] { return ::fsync(fd); });
    ::close(fd);
}

std::expected<void, OsError> refuse_read_only_target(const fs::path& resolved_target) {
    struct stat status{};
    if (has_nul(resolved_target) || stat(resolved_target.c_str(), &status) != 0) {
        return {};
    }
    if ((status.st_mode & 0222) == 0) {
        return std::unexpected(error::read_only_file_error());
    }
    return {};
}

std::expected<fs::path, CoreError>
replace_file_atomically(const fs::path& path, std::span<const std::uint8_t> data) {
    return replace_file_atomically(path, data, system_ops);
}

std::expected<fs::path, CoreError> replace_file_atomically(
    const fs::path& path, std::span<const std::uint8_t> data, const FileSystemOps& ops) {
    auto target = resolve_write_target_path(path);
    if (!target) {
        return std::unexpected(file_access(path, target.error()));
    }
    const fs::path folder = temp_folder_of(*target);
    std::optional<mode_t> old_mode;
    struct stat status{};
    if (!has_nul(*target) && stat(target->c_str(), &status) == 0) {
        old_mode = status.st_mode;
    }
    remove_stale_atomic_temp_files(folder);
    auto temp = create_atomic_temp_file(folder, *target, ops);
    if (!temp) {
        return std::unexpected(file_access(path, temp.error()));
    }
    if (auto filled = fill_temp_file(*temp, data, old_mode, ops); !filled) {
        return std::unexpected(file_access(path, filled.error()));
    }
    if (ops.rename(temp->path().c_str(), target->c_str()) != 0) {
        const OsError rename_error = last_os_error();
        ops.unlink(temp->path().c_str());
        return std::unexpected(file_access(path, rename_error));
    }
    fsync_path(folder);
    return *target;
}

std::expected<void, CoreError>
write_file_atomically(const fs::path& path, std::span<const std::uint8_t> data) {
    auto replaced = replace_file_atomically(path, data);
    if (!replaced) {
        return std::unexpected(std::move(replaced.error()));
    }
    return {};
}

} // namespace quorvane::core::atomic_write
