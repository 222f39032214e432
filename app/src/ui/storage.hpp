// The toolkit's key-value storage: text values under text keys that outlive
// the process. The window's storage is the file app.ron in the data folder:
// read once when the window opens, held in memory while it runs, written back
// whole at each save point (every 30 seconds and at exit) in the fixed text
// form of ron.hpp. The toolkit keeps its own persisted memory under the key
// `memory_storage_key`; the application's save hook writes its keys beside it.
// UI thread only: nothing here locks.
#pragma once

#include "app/src/ui/ron.hpp"
#include "core/src/error/core_error.hpp"

#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

namespace quorvane::app::ui {

// The key under which the toolkit stores its persisted memory (open sections,
// remembered choices), encoded as one text by its codecs.
inline constexpr std::string_view memory_storage_key = "ui";

// What the toolkit and the application's save hook see of a storage.
class Storage {
public:
    Storage() = default;
    Storage(const Storage&) = delete;
    Storage& operator=(const Storage&) = delete;
    virtual ~Storage() = default;

    // A copy of the value under `key`, or none.
    [[nodiscard]] virtual std::optional<std::string> get(std::string_view key) const = 0;
    // Inserts or replaces the value under `key`.
    virtual void set(std::string_view key, std::string value) = 0;
    // Removes `key`; nothing happens when it is absent.
    virtual void remove(std::string_view key) = 0;
    // Makes the values durable where the storage has a file; see each kind.
    // Reports nothing: a storage that keeps failing keeps its values.
    virtual void flush() = 0;

protected:
    Storage(Storage&&) = default;
    Storage& operator=(Storage&&) = default;
};

// Reads at most limits.max_input_bytes + 1 bytes of `path`: one byte more
// than the reader accepts, so that an oversized file is refused by the parser
// (and salvaged from its start) rather than read whole.
[[nodiscard]] std::expected<std::string, std::error_code>
read_storage_file(const std::filesystem::path& path, const RonLimits& limits = {});

// The storage of the window, backed by one file.
class FileStorage final : public Storage {
public:
    // Reads `path` (read_storage_file). A missing or unreadable file gives an
    // empty storage. A text that does not parse (too large included) gives
    // its complete entries (salvage_ron_map) and a warning in the log:
    // normally start-up has already set a damaged file aside and rewritten
    // what it could read, so this only happens when that rewrite failed.
    [[nodiscard]] static FileStorage load(std::filesystem::path path, const RonLimits& limits = {});
    // A storage with the given values that will write to `path`.
    FileStorage(std::filesystem::path path, StorageMap values);

    FileStorage(FileStorage&&) = default;
    FileStorage& operator=(FileStorage&&) = default;
    ~FileStorage() override = default;

    [[nodiscard]] std::optional<std::string> get(std::string_view key) const override;
    void set(std::string_view key, std::string value) override;
    void remove(std::string_view key) override;
    // Writes the file when a value changed since the last successful write
    // (save_now); a failure is logged as a warning and the values stay
    // marked as changed, so the next save point tries again.
    void flush() override;

    // Writes every value to the file now, creating its folder with its
    // parents when missing. The file is replaced through a temporary file and
    // a rename, so a reader finds the old file or the new one, never a part.
    // Failures are FileAccess errors naming the path.
    [[nodiscard]] std::expected<void, core::error::CoreError> save_now();

    [[nodiscard]] const StorageMap& values() const { return values_; }
    [[nodiscard]] const std::filesystem::path& path() const { return path_; }
    // True when a value changed since the last successful write.
    [[nodiscard]] bool has_unsaved_changes() const { return dirty_; }

private:
    std::filesystem::path path_;
    StorageMap values_;
    bool dirty_ = false;
};

} // namespace quorvane::app::ui
