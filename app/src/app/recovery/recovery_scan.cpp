#include "app/src/app/recovery/recovery_scan.hpp"

#include "core/src/support/logging.hpp"
#include "core/src/support/utf8.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <iterator>

namespace quorvane::app::app::recovery {

namespace fs = std::filesystem;

namespace {

// True when a running process holds N".lock"; a missing file is no owner.
bool owned_by_running_process(const fs::path& lock_path) {
    const int fd = ::open(lock_path.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
    ::close(fd); // releases the lock taken for the test
    return held;
}

std::string_view trim(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// The decoded ".txt" of a candidate; none to skip it.
std::optional<std::optional<fs::path>> original_path_of(const fs::path& pdf, const fs::path& txt) {
    std::error_code ec;
    const bool exists = fs::exists(fs::symlink_status(txt, ec));
    std::ifstream in(txt, std::ios::binary);
    if (!in) {
        if (!exists) {
            fs::remove(pdf, ec); // an orphan copy
        }
        return std::nullopt;
    }
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad() || !core::support::is_valid_utf8(text)) {
        return std::nullopt;
    }
    const std::string_view trimmed = trim(text);
    if (trimmed.empty()) {
        return std::optional<fs::path>();
    }
    const auto decoded = decode_native_hex_value(trimmed);
    if (!decoded) {
        return std::nullopt;
    }
    return std::optional<fs::path>(*decoded);
}

} // namespace

std::vector<FoundRecoveryCopy>
scan_recovery_folder(const fs::path& folder, std::string_view own_name) {
    std::vector<FoundRecoveryCopy> found;
    std::error_code ec;
    fs::directory_iterator it(folder, ec);
    if (ec) {
        return found;
    }
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        if (ec) {
            break;
        }
        const std::string file_name = it->path().filename().string();
        if (file_name.size() <= 4 || !file_name.ends_with(".pdf")) {
            continue;
        }
        const std::string stem = file_name.substr(0, file_name.size() - 4);
        if (!own_name.empty() && stem == own_name) {
            continue;
        }
        if (owned_by_running_process(folder / (stem + ".lock"))) {
            continue;
        }
        const auto original = original_path_of(it->path(), folder / (stem + ".txt"));
        if (!original) {
            continue;
        }
        std::error_code time_error;
        const auto modified = fs::last_write_time(it->path(), time_error);
        found.push_back(FoundRecoveryCopy{
            .copy_path = it->path(),
            .original_path = *original,
            .modified = time_error ? std::nullopt : std::optional(modified)});
    }
    std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
        if (!a.modified || !b.modified) {
            return a.modified.has_value() && !b.modified.has_value();
        }
        return *a.modified > *b.modified;
    });
    return found;
}

std::optional<ClaimedRelaunchCopy> claim_relaunch_copy(
    const fs::path& copy_path,
    const std::optional<fs::path>& original_path,
    std::vector<FoundRecoveryCopy>& found) {
    std::erase_if(
        found, [&](const FoundRecoveryCopy& copy) { return copy.copy_path == copy_path; });
    const auto refuse = [] {
        core::support::logger("quorvane_app::app::recovery")
            ->warn("copie de relance déjà prise par une autre instance");
        return std::nullopt;
    };
    if (!copy_path.has_stem() || !copy_path.has_parent_path()) {
        return refuse();
    }
    auto taken = take_recovery_lock(copy_path.parent_path(), copy_path.stem().string());
    auto* lock = std::get_if<RecoveryLock>(&taken);
    if (!lock) {
        return refuse();
    }
    return ClaimedRelaunchCopy{copy_path, original_path, std::move(*lock)};
}

} // namespace quorvane::app::app::recovery
