#include "app/src/stored_state/stored_state.hpp"

#include "core/src/support/logging.hpp"

#include <fcntl.h>
#include <fmt/format.h>

#include <cerrno>
#include <cstdint>
#include <ctime>
#include <span>
#include <system_error>
#include <utility>

namespace quorvane::app::stored_state {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view log_target = "quorvane_app::stored_state";
// The copy's name without a suffix, then with "-2" up to "-99".
constexpr int max_copy_names = 99;

std::span<const std::uint8_t> as_bytes(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

std::string errno_text(int errno_value) {
    return std::error_code(errno_value, std::system_category()).message();
}

// The first free name for the set-aside copy, or none when all are taken. An
// entry whose status cannot be read counts as taken: a rename must never land
// on something that exists.
std::optional<fs::path> free_copy_path(const fs::path& folder, const std::string& base) {
    for (int n = 1; n <= max_copy_names; ++n) {
        const fs::path candidate = folder / (n == 1 ? base : fmt::format("{}-{}", base, n));
        std::error_code ec;
        if (fs::symlink_status(candidate, ec).type() == fs::file_type::not_found) {
            return candidate;
        }
    }
    return std::nullopt;
}

// Writes `bytes` into a new file at `path`; fails when anything exists there.
std::expected<void, std::string> write_new_file(
    const fs::path& path, std::string_view bytes, const core::atomic_write::FileSystemOps& ops) {
    const int fd = ops.open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
        return std::unexpected(errno_text(errno));
    }
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ops.write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            const std::string text = n == 0 ? "écriture nulle" : errno_text(errno);
            ops.close(fd);
            return std::unexpected(text);
        }
        done += static_cast<std::size_t>(n);
    }
    if (ops.close(fd) != 0) {
        return std::unexpected(errno_text(errno));
    }
    return {};
}

} // namespace

std::optional<std::string> StoredStateStorage::get(std::string_view key) const {
    const auto found = state_->find(key);
    if (found == state_->end()) {
        return std::nullopt;
    }
    return found->second;
}

void StoredStateStorage::set(std::string_view key, std::string value) {
    const auto found = state_->find(key);
    if (found == state_->end()) {
        state_->emplace(std::string(key), std::move(value));
    } else {
        found->second = std::move(value);
    }
}

void StoredStateStorage::remove(std::string_view key) {
    const auto found = state_->find(key);
    if (found != state_->end()) {
        state_->erase(found);
    }
}

std::expected<void, core::error::CoreError>
write_stored_state_file(const fs::path& path, const StoredState& map) {
    return write_stored_state_file(path, map, core::atomic_write::system_file_system());
}

std::expected<void, core::error::CoreError> write_stored_state_file(
    const fs::path& path, const StoredState& map, const core::atomic_write::FileSystemOps& ops) {
    const std::string text = ui::write_ron_map(map);
    auto written = core::atomic_write::replace_file_atomically(path, as_bytes(text), ops);
    if (!written) {
        return std::unexpected(std::move(written.error()));
    }
    return {};
}

std::expected<StoredState, ui::RonError> parse_stored_state_map(std::string_view bytes) {
    return ui::parse_ron_map(bytes);
}

StoredState read_stored_state_file(std::string_view bytes) {
    return ui::salvage_ron_map(bytes);
}

std::string
set_aside_copy_name(std::string_view file_name, std::chrono::system_clock::time_point now) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm utc{};
    ::gmtime_r(&seconds, &utc);
    return fmt::format(
        "{}.illisible-{:04}-{:02}-{:02}-{:02}-{:02}-{:02}",
        file_name,
        utc.tm_year + 1900,
        utc.tm_mon + 1,
        utc.tm_mday,
        utc.tm_hour,
        utc.tm_min,
        utc.tm_sec);
}

std::optional<StoredStateNotice>
recover_unreadable_stored_state(const std::optional<fs::path>& data_folder) {
    return recover_unreadable_stored_state(
        data_folder, std::chrono::system_clock::now(), core::atomic_write::system_file_system());
}

std::optional<StoredStateNotice> recover_unreadable_stored_state(
    const std::optional<fs::path>& data_folder,
    std::chrono::system_clock::time_point now,
    const core::atomic_write::FileSystemOps& ops) {
    if (!data_folder) {
        return std::nullopt;
    }
    const fs::path path = *data_folder / stored_state_file_name;
    // At most one byte more than the parser accepts: an oversized file is
    // refused by the parser and salvaged from its start. Its copy, when the
    // rename fails, then holds only those bytes.
    const auto bytes = ui::read_storage_file(path);
    if (!bytes) {
        return std::nullopt;
    }
    auto parsed = parse_stored_state_map(*bytes);
    if (parsed) {
        return std::nullopt;
    }
    const auto log = core::support::logger(log_target);
    StoredStateNotice notice{.parse_error = std::move(parsed.error())};
    log->warn(
        "état mémorisé illisible ({}) : {}", path.string(), ui::ron_error_text(notice.parse_error));

    const std::optional<fs::path> copy =
        free_copy_path(*data_folder, set_aside_copy_name(stored_state_file_name, now));
    bool file_still_there = true;
    if (copy) {
        if (ops.rename(path.c_str(), copy->c_str()) == 0) {
            notice.set_aside_copy = copy;
            file_still_there = false;
        } else {
            log->warn("état mémorisé non renommé ({}) : recopie", errno_text(errno));
            if (auto written = write_new_file(*copy, *bytes, ops); written) {
                notice.set_aside_copy = copy;
            } else {
                log->warn("état mémorisé illisible non gardé : {}", written.error());
            }
        }
    }

    const StoredState salvaged = read_stored_state_file(*bytes);
    if (!salvaged.empty()) {
        if (auto written = write_stored_state_file(path, salvaged, ops); written) {
            notice.values_kept = salvaged.size();
        } else {
            log->warn("réglages lisibles non repris : {}", core::error::to_string(written.error()));
        }
    } else if (notice.set_aside_copy && file_still_there) {
        // The copy was written because the rename failed: the unreadable file
        // goes, so the window starts from a fresh storage.
        ops.unlink(path.c_str());
    }

    log->warn(
        "état mémorisé réinitialisé : {} valeurs reprises, ancien fichier {}",
        notice.values_kept,
        notice.set_aside_copy ? notice.set_aside_copy->string() : std::string("non gardé"));
    return notice;
}

std::expected<void, core::error::CoreError>
save_stored_state_now(const fs::path& path, const std::function<void(ui::Storage&)>& save) {
    StoredState map;
    if (const auto bytes = ui::read_storage_file(path)) {
        auto parsed = parse_stored_state_map(*bytes);
        map = parsed ? std::move(*parsed) : read_stored_state_file(*bytes);
    }
    StoredStateStorage view(map);
    save(view);
    if (path.has_parent_path()) {
        std::error_code ignored; // a folder that cannot be made fails the write below
        fs::create_directories(path.parent_path(), ignored);
    }
    return write_stored_state_file(path, map);
}

} // namespace quorvane::app::stored_state
