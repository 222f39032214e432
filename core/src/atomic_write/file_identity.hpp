// What the program remembers of a file it read or wrote, to tell later
// whether somebody else changed it meanwhile: its size and its modification
// time. The nanoseconds double as a marker: identity_absent means nothing is
// known (there is nothing to compare), identity_seconds_only that the time is
// known to the second only.
#pragma once

#include <cstdint>
#include <expected>
#include <filesystem>
#include <system_error>

namespace quorvane::core::atomic_write {

inline constexpr std::int32_t identity_absent = -2;
inline constexpr std::int32_t identity_seconds_only = -1;

struct FileIdentity {
    std::uint64_t size = 0;
    std::int64_t seconds = 0;
    std::int32_t nanoseconds = identity_absent;
    friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

[[nodiscard]] constexpr bool identity_known(const FileIdentity& identity) {
    return identity.nanoseconds != identity_absent;
}

// The identity of the file at `path`, symbolic links followed; the system
// error when its metadata cannot be read.
[[nodiscard]] std::expected<FileIdentity, std::error_code> read_file_identity(const std::filesystem::path& path);

// The identity when it can be read, else an absent one.
[[nodiscard]] FileIdentity file_identity_or_absent(const std::filesystem::path& path);

// Whether the file now at a path (`current`) is still the one remembered:
// the sizes must agree; when either time is known to the second only, both
// must be (the seconds are then not compared); otherwise the seconds and the
// nanoseconds must both agree.
[[nodiscard]] bool file_unchanged(const FileIdentity& remembered, const FileIdentity& current);

} // namespace quorvane::core::atomic_write
