// The interface's state kept from one run to the next: the key-value file
// app.ron in the data folder, a map from text keys to text values in the RON
// form of app/src/ui/ron.hpp. The window's storage (ui::FileStorage) reads it
// when the window opens and writes it at its save points; this module holds
// what the program does with the file itself: parsing and tolerant reading,
// writing, the check start-up runs before the window opens (a damaged file is
// set aside and its complete entries kept), and the storage view through which
// the state is written when the system ends the program.
// Log target: quorvane_app::stored_state. Nothing here locks: start-up runs
// the check on the main thread, the program's own writes happen on the
// interface thread, and the file itself is not locked.
#pragma once

#include "app/src/ui/ron.hpp"
#include "app/src/ui/storage.hpp"
#include "core/src/atomic_write/atomic_write.hpp"
#include "core/src/error/core_error.hpp"

#include <chrono>
#include <cstddef>
#include <expected>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace quorvane::app::stored_state {

// Keys to values. The order of entries carries no meaning (the writer sorts).
using StoredState = ui::StorageMap;

inline constexpr std::string_view stored_state_file_name = "app.ron";

// What the start-up check found when the file did not parse, for the notice
// the first frame shows.
struct StoredStateNotice {
    ui::RonError parse_error{};
    std::optional<std::filesystem::path> set_aside_copy{}; // none when no copy was kept
    std::size_t values_kept = 0;
    friend bool operator==(const StoredStateNotice&, const StoredStateNotice&) = default;
};

// A storage view over a map the program owns, with the operations of the
// toolkit's storage: get (a copy, or none), set (insert or replace), remove,
// flush (does nothing: the owner writes the map).
class StoredStateStorage final : public ui::Storage {
public:
    // `state` is borrowed: the caller keeps it alive while the view is used.
    explicit StoredStateStorage(StoredState& state)
        : state_(&state) {}

    [[nodiscard]] std::optional<std::string> get(std::string_view key) const override;
    void set(std::string_view key, std::string value) override;
    void remove(std::string_view key) override;
    void flush() override {}

private:
    StoredState* state_;
};

// Writes `map` to `path` in the fixed text form, replacing the file through a
// temporary file beside it and a rename (the engine's atomic replacement: the
// data reaches the disk before the rename, the old file stays untouched until
// then, no temporary file survives a failure). Creates no folder. Failures are
// FileAccess errors naming `path`.
std::expected<void, core::error::CoreError>
write_stored_state_file(const std::filesystem::path& path, const StoredState& map);
// The same, with the file-system calls given (tests make steps fail).
std::expected<void, core::error::CoreError> write_stored_state_file(
    const std::filesystem::path& path,
    const StoredState& map,
    const core::atomic_write::FileSystemOps& ops);

// The map the bytes of a stored-state file hold, or the parse error (also for
// bytes that are not UTF-8). Read the file with ui::read_storage_file, which
// stops one byte past the size the parser accepts.
[[nodiscard]] std::expected<StoredState, ui::RonError>
parse_stored_state_map(std::string_view bytes);

// The complete entries of bytes that do not parse (ui::salvage_ron_map).
// Never fails, may be empty, logs nothing.
[[nodiscard]] StoredState read_stored_state_file(std::string_view bytes);

// The start-up check, run once the logger runs and before the window opens.
// Without a data folder, or when app.ron cannot be read (missing included) or
// parses, nothing happens and the result is none. Otherwise the file is set
// aside in the same folder as "app.ron.illisible-YYYY-MM-DD-hh-mm-ss" (UTC;
// "-2" to "-99" appended when that name is taken; renamed, or copied when the
// rename fails; no copy when all 99 names are taken), its complete entries are
// written back to app.ron, and every step is logged as a warning.
std::optional<StoredStateNotice>
recover_unreadable_stored_state(const std::optional<std::filesystem::path>& data_folder);
// The same at a given time and with the file-system calls given (tests).
std::optional<StoredStateNotice> recover_unreadable_stored_state(
    const std::optional<std::filesystem::path>& data_folder,
    std::chrono::system_clock::time_point now,
    const core::atomic_write::FileSystemOps& ops);

// The name of the set-aside copy of `file_name` at `now`, before any "-N".
[[nodiscard]] std::string
set_aside_copy_name(std::string_view file_name, std::chrono::system_clock::time_point now);

// Writes the state at once, for a close requested by the system (the process
// ends before the toolkit's next save point): reads `path` (a missing or
// unreadable file gives an empty map, one that does not parse is salvaged),
// lets `save` write into that map through a StoredStateStorage, creates the
// file's folder with its parents, and writes the map with
// write_stored_state_file. Logging the failure is the caller's.
std::expected<void, core::error::CoreError> save_stored_state_now(
    const std::filesystem::path& path, const std::function<void(ui::Storage&)>& save);

} // namespace quorvane::app::stored_state
