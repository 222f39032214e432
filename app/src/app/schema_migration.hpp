// The stored values as the application state's construction reads them: the
// toolkit's storage seen through the changes made while building (older
// value forms brought up to date, the schema number). Nothing is written to
// the storage here; the next save writes the application's values again.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace quorvane::app::ui {
class Storage;
}

namespace quorvane::app::app {

struct StoredStateOverlay {
    const ui::Storage* stored = nullptr; // none: every key reads as missing
    std::map<std::string, std::optional<std::string>, std::less<>> changes{}; // none = removed
};

std::optional<std::string> overlay_get(const StoredStateOverlay& overlay, std::string_view key);
void overlay_set(StoredStateOverlay& overlay, std::string_view key, std::string value);
void overlay_remove(StoredStateOverlay& overlay, std::string_view key);

// The stored schema: "data-schema" trimmed as an unsigned 32-bit number
// (optional "+"); 1 when absent, unreadable or 0.
std::uint32_t read_data_schema(const StoredStateOverlay& overlay);

// Schema 1 to 2: "mode" removed, the one-switch "inspector" spelled per mode,
// a single "open-document" path turned into a one-entry list.
void migrate_stored_state_v2(StoredStateOverlay& overlay);

// Reads the schema and brings older values to the current schema, recording
// the schema number; a newer schema is read as it is. Logs the schema when it
// is not the current one. Returns the schema read.
std::uint32_t migrate_stored_state(StoredStateOverlay& overlay);

} // namespace quorvane::app::app
