#include "app/src/app/recovery/recovery_files.hpp"

#include "core/src/atomic_write/atomic_write.hpp"

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

namespace quorvane::app::app::recovery {

namespace fs = std::filesystem;

namespace {

std::atomic<std::uint64_t> name_counter{0};

fs::path sibling(const fs::path& folder, std::string_view name, std::string_view extension) {
    return folder / (std::string(name) + std::string(extension));
}

} // namespace

std::string new_recovery_file_name() {
    const auto since_epoch = std::chrono::system_clock::now().time_since_epoch();
    const auto nanoseconds =
        since_epoch.count() < 0
            ? 0
            : std::chrono::duration_cast<std::chrono::nanoseconds>(since_epoch).count();
    return fmt::format("recuperation-{}-{}-{}", getpid(), nanoseconds, name_counter.fetch_add(1));
}

RecoveryLock& RecoveryLock::operator=(RecoveryLock&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) {
            ::close(fd_);
        }
        path_ = std::move(other.path_);
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

RecoveryLock::~RecoveryLock() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

void RecoveryLock::release_and_remove() {
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    std::error_code ec;
    fs::remove(path_, ec);
}

std::variant<RecoveryLock, LockTakenElsewhere, std::string>
take_recovery_lock(const fs::path& folder, std::string_view name) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) {
        return fmt::format("{} : {}", folder.string(), ec.message());
    }
    const fs::path path = sibling(folder, name, ".lock");
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) {
        return fmt::format("{} : {}", path.string(), std::strerror(errno));
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(fd);
        if (error == EWOULDBLOCK) {
            return LockTakenElsewhere{};
        }
        return fmt::format("{} : {}", path.string(), std::strerror(error));
    }
    return RecoveryLock(path, fd);
}

void remove_recovery_copy_files(const fs::path& folder, std::string_view name) {
    std::error_code ec;
    fs::remove(sibling(folder, name, ".txt"), ec);
    fs::remove(sibling(folder, name, ".pdf"), ec);
}

std::expected<void, std::string> write_recovery_copy_files(
    const fs::path& folder,
    std::string_view name,
    std::span<const std::uint8_t> pdf,
    const std::optional<fs::path>& original_path,
    const std::atomic<bool>& discarded) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) {
        return std::unexpected(fmt::format("{} : {}", folder.string(), ec.message()));
    }
    if (auto written =
            core::atomic_write::write_file_atomically(sibling(folder, name, ".pdf"), pdf);
        !written) {
        return std::unexpected(fmt::format("{}", written.error()));
    }
    if (discarded.load()) {
        remove_recovery_copy_files(folder, name);
        return {};
    }
    const std::string text = original_path ? encode_path_text(*original_path) : std::string();
    // Replaced whole too: a half-written path would send the restore elsewhere.
    if (auto written = core::atomic_write::write_file_atomically(
            sibling(folder, name, ".txt"),
            std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
        !written) {
        return std::unexpected(fmt::format("{}", written.error()));
    }
    if (discarded.load()) {
        remove_recovery_copy_files(folder, name);
    }
    return {};
}

} // namespace quorvane::app::app::recovery
