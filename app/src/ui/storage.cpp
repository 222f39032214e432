#include "app/src/ui/storage.hpp"

#include "core/src/atomic_write/atomic_write.hpp"
#include "core/src/support/logging.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <span>
#include <utility>

namespace quorvane::app::ui {

namespace {

constexpr std::string_view log_target = "quorvane_app::ui";

class FileDescriptor {
public:
    explicit FileDescriptor(int fd)
        : fd_(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    [[nodiscard]] int get() const { return fd_; }

private:
    int fd_;
};

} // namespace

std::expected<std::string, std::error_code>
read_storage_file(const std::filesystem::path& path, const RonLimits& limits) {
    const FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (file.get() < 0) {
        return std::unexpected(std::error_code(errno, std::system_category()));
    }
    const std::size_t wanted =
        limits.max_input_bytes == SIZE_MAX ? SIZE_MAX : limits.max_input_bytes + 1;
    std::string bytes;
    std::array<char, 65536> chunk{};
    while (bytes.size() < wanted) {
        const std::size_t ask = std::min(chunk.size(), wanted - bytes.size());
        const ssize_t got = ::read(file.get(), chunk.data(), ask);
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            return std::unexpected(std::error_code(errno, std::system_category()));
        }
        if (got == 0) {
            break;
        }
        bytes.append(chunk.data(), static_cast<std::size_t>(got));
    }
    return bytes;
}

FileStorage FileStorage::load(std::filesystem::path path, const RonLimits& limits) {
    auto bytes = read_storage_file(path, limits);
    if (!bytes) {
        return FileStorage(std::move(path), {});
    }
    auto parsed = parse_ron_map(*bytes, limits);
    if (parsed) {
        return FileStorage(std::move(path), std::move(*parsed));
    }
    StorageMap salvaged = salvage_ron_map(*bytes, limits);
    core::support::logger(log_target)
        ->warn(
            "stockage illisible ({}) : {}, {} valeurs reprises",
            path.string(),
            ron_error_text(parsed.error()),
            salvaged.size());
    FileStorage storage(std::move(path), std::move(salvaged));
    storage.dirty_ = true; // the next save point writes the readable form
    return storage;
}

FileStorage::FileStorage(std::filesystem::path path, StorageMap values)
    : path_(std::move(path))
    , values_(std::move(values)) {}

std::optional<std::string> FileStorage::get(std::string_view key) const {
    const auto found = values_.find(key);
    if (found == values_.end()) {
        return std::nullopt;
    }
    return found->second;
}

void FileStorage::set(std::string_view key, std::string value) {
    const auto found = values_.find(key);
    if (found == values_.end()) {
        values_.emplace(std::string(key), std::move(value));
        dirty_ = true;
    } else if (found->second != value) {
        found->second = std::move(value);
        dirty_ = true;
    }
}

void FileStorage::remove(std::string_view key) {
    const auto found = values_.find(key);
    if (found != values_.end()) {
        values_.erase(found);
        dirty_ = true;
    }
}

void FileStorage::flush() {
    if (!dirty_) {
        return;
    }
    if (auto saved = save_now(); !saved) {
        core::support::logger(log_target)
            ->warn(
                "stockage non écrit ({}) : {}",
                path_.string(),
                core::error::to_string(saved.error()));
    }
}

// Toolkits of this kind rewrite their storage file in place at each save
// point, and a process that dies in the middle of such a write leaves the file
// cut short: that is why start-up reads the file tolerantly, sets a damaged one
// aside and keeps its complete entries. This storage does not write in place:
// it replaces the file through the engine's atomic replacement, the same way
// the program's own writer of the file does, so a save point can no longer
// leave a part of a file behind. The tolerant reading stays for files written
// otherwise (older versions, hand edits, a system that lost unsynced data).
std::expected<void, core::error::CoreError> FileStorage::save_now() {
    if (path_.has_parent_path()) {
        std::error_code ignored; // a folder that cannot be made fails the write below
        std::filesystem::create_directories(path_.parent_path(), ignored);
    }
    const std::string text = write_ron_map(values_);
    auto written = core::atomic_write::replace_file_atomically(
        path_, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
    if (!written) {
        return std::unexpected(std::move(written.error()));
    }
    dirty_ = false;
    return {};
}

} // namespace quorvane::app::ui
