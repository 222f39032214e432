#include "app/src/catalogue/command_catalogue.hpp"

#include "app/src/catalogue/menu_catalogue.hpp"
#include "app/src/tool_spec/tool_table.hpp"

#include <vector>

namespace quorvane::app::catalogue {
namespace {

// The tool table's rows in their order, less those that are not listed in
// the catalogue (receiving signed documents, the annotation selection tool
// and the hand tool).
std::vector<CatalogEntry> build_command_catalogue() {
    std::vector<CatalogEntry> entries;
    for (const tool_spec::ToolSpec& row : tool_spec::tool_table()) {
        if (row.category == tool_spec::unlisted_category) {
            continue;
        }
        CatalogEntry entry;
        if (!row.gallery_label.empty()) {
            entry.gallery = GalleryIds{row.gallery_label, row.gallery_detail};
        }
        entry.path_id = row.section.mode ? std::string_view{} : row.section.text;
        entry.key = row.key;
        entry.icon = row.icon;
        entry.label_id = row.menu_label;
        entry.description_id = row.description ? std::string_view(*row.description) : std::string_view{};
        entry.synonyms_id = row.synonyms ? std::string_view(*row.synonyms) : std::string_view{};
        entry.command = row.command;
        entry.task_group = row.category;
        entry.from_menu = false;
        entries.push_back(entry);
    }
    return entries;
}

} // namespace

std::span<const CatalogEntry> command_catalogue() {
    // Built on first use from any thread, exactly once.
    static const std::vector<CatalogEntry> catalogue = build_command_catalogue();
    return catalogue;
}

const CatalogEntry* find_catalogue_entry(std::string_view key) {
    for (const auto catalogue : {command_catalogue(), menu_catalogue()}) {
        for (const CatalogEntry& entry : catalogue) {
            if (entry.key == key) {
                return &entry;
            }
        }
    }
    return nullptr;
}

} // namespace quorvane::app::catalogue
