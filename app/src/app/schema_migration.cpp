#include "app/src/app/schema_migration.hpp"

#include "app/src/app/app_state.hpp"
#include "app/src/app/stored_values.hpp"
#include "app/src/ui/storage.hpp"
#include "core/src/support/logging.hpp"

#include <array>

namespace quorvane::app::app {

std::optional<std::string> overlay_get(const StoredStateOverlay& overlay, std::string_view key) {
    if (const auto change = overlay.changes.find(key); change != overlay.changes.end()) {
        return change->second;
    }
    if (overlay.stored == nullptr) {
        return std::nullopt;
    }
    return overlay.stored->get(key);
}

void overlay_set(StoredStateOverlay& overlay, std::string_view key, std::string value) {
    overlay.changes.insert_or_assign(std::string(key), std::move(value));
}

void overlay_remove(StoredStateOverlay& overlay, std::string_view key) {
    overlay.changes.insert_or_assign(std::string(key), std::nullopt);
}

std::uint32_t read_data_schema(const StoredStateOverlay& overlay) {
    const auto text = overlay_get(overlay, "data-schema");
    if (!text) {
        return 1;
    }
    const auto value = parse_stored_u32(*text);
    return value && *value != 0 ? *value : 1;
}

namespace {

void migrate_inspector(StoredStateOverlay& overlay) {
    const auto value = overlay_get(overlay, "inspector");
    if (!value) {
        return;
    }
    const std::string_view switch_text = trim_stored(*value);
    if (switch_text != "0" && switch_text != "1") {
        return;
    }
    constexpr std::array<std::string_view, 5> modes{"read", "annotate", "edit", "form", "organize"};
    std::string per_mode;
    for (const std::string_view mode : modes) {
        if (!per_mode.empty()) {
            per_mode += ';';
        }
        per_mode += mode;
        per_mode += '=';
        per_mode += switch_text;
    }
    overlay_set(overlay, "inspector", std::move(per_mode));
}

void migrate_open_document(StoredStateOverlay& overlay) {
    const auto value = overlay_get(overlay, "open-document");
    if (!value) {
        return;
    }
    const std::string_view whole = trim_stored(*value);
    if (whole.empty() || value->find('\t') != std::string::npos) {
        return;
    }
    std::string_view first_line = std::string_view(*value).substr(0, value->find('\n'));
    if (!first_line.empty() && first_line.back() == '\r') {
        first_line.remove_suffix(1);
    }
    if (parse_stored_u64(first_line)) {
        return;
    }
    overlay_set(overlay, "open-document", "0\n0\t" + std::string(whole));
}

} // namespace

void migrate_stored_state_v2(StoredStateOverlay& overlay) {
    overlay_remove(overlay, "mode");
    migrate_inspector(overlay);
    migrate_open_document(overlay);
}

std::uint32_t migrate_stored_state(StoredStateOverlay& overlay) {
    const std::uint32_t schema = read_data_schema(overlay);
    if (schema <= current_data_schema) {
        if (schema < 2) {
            migrate_stored_state_v2(overlay);
        }
        overlay_set(overlay, "data-schema", std::to_string(current_data_schema));
    }
    if (schema != current_data_schema) {
        core::support::logger("quorvane_app::app")
            ->info(
                "données mémorisées du schéma {} (schéma courant {}){}",
                schema,
                current_data_schema,
                schema > current_data_schema ? " : version plus récente, lues sans migration" : "");
    }
    return schema;
}

} // namespace quorvane::app::app
