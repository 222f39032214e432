#include "core/src/atomic_write/file_identity.hpp"

#include <sys/stat.h>

#include <cerrno>

namespace quorvane::core::atomic_write {

std::expected<FileIdentity, std::error_code> read_file_identity(const std::filesystem::path& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        return std::unexpected(std::error_code(errno, std::generic_category()));
    }
    FileIdentity identity{
        .size = static_cast<std::uint64_t>(info.st_size),
        .seconds = static_cast<std::int64_t>(info.st_mtim.tv_sec),
        .nanoseconds = identity_seconds_only};
    // A time outside what a second and its nanoseconds can say is kept to
    // the second.
    if (info.st_mtim.tv_nsec >= 0 && info.st_mtim.tv_nsec < 1'000'000'000) {
        identity.nanoseconds = static_cast<std::int32_t>(info.st_mtim.tv_nsec);
    }
    return identity;
}

FileIdentity file_identity_or_absent(const std::filesystem::path& path) {
    return read_file_identity(path).value_or(FileIdentity{});
}

bool file_unchanged(const FileIdentity& remembered, const FileIdentity& current) {
    if (remembered.size != current.size) {
        return false;
    }
    if (remembered.nanoseconds == identity_seconds_only || current.nanoseconds == identity_seconds_only) {
        return remembered.nanoseconds == current.nanoseconds;
    }
    return remembered.seconds == current.seconds && remembered.nanoseconds == current.nanoseconds;
}

} // namespace quorvane::core::atomic_write
