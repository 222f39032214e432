#include "app/src/catalogue/command_catalogue.hpp"

#include <array>
#include <vector>

namespace quorvane::app::catalogue {
namespace {

struct ToolRow {
    std::string_view key;
    std::uint8_t task_group;
    std::string_view label_id;
    std::string_view path_id;
    std::optional<GalleryIds> gallery;
    std::string_view description_id;
    std::string_view synonyms_id;
    CatalogCommand command;
    char32_t icon;
};

// The first row is the size-reduction entry; the others follow the tool
// table's order. The table's rows for receiving signed documents, the
// annotation selection tool and the hand tool are not searchable and are
// left out here. Icons are glyphs of the Phosphor icon font.
const ToolRow tool_rows[] = {
    {"reduce", 6, "menu-reduce", "menu-tools", GalleryIds{"menu-reduce", "gallery-reduce-detail"}, "catalog-reduce-desc", "catalog-reduce-syn", CatalogCommand{45, 5}, U'\uE09A'},
    {"convert-document", 6, "menu-convert-document", "menu-file", GalleryIds{"gallery-convert", "gallery-convert-detail"}, "catalog-convert-document-desc", "catalog-convert-document-syn", CatalogCommand{45, 6}, U'\uE61E'},
    {"combine", 6, "menu-combine", "menu-file", GalleryIds{"menu-combine", "gallery-combine-detail"}, "catalog-combine-desc", "catalog-combine-syn", CatalogCommand{48, 0}, U'\uED3E'},
    {"protect", 6, "menu-protect", "menu-tools", GalleryIds{"menu-protect", "gallery-protect-detail"}, "catalog-protect-desc", "catalog-protect-syn", CatalogCommand{45, 1}, U'\uE2FA'},
    {"ocr", 7, "menu-ocr", "menu-tools", GalleryIds{"menu-ocr", "gallery-ocr-detail"}, "catalog-ocr-desc", "catalog-ocr-syn", CatalogCommand{45, 11}, U'\uEBB6'},
    {"prepare-form", 7, "menu-form-design", "", GalleryIds{"gallery-prepare-form", "gallery-prepare-form-detail"}, "catalog-prepare-form-desc", "catalog-prepare-form-syn", CatalogCommand{46, 0}, U'\uEB0A'},
    {"compare", 7, "menu-compare", "menu-file", GalleryIds{"gallery-compare", "gallery-compare-detail"}, "catalog-compare-desc", "catalog-compare-syn", CatalogCommand{52, 0}, U'\uE27C'},
    {"decorate", 7, "menu-decorate", "", GalleryIds{"menu-decorate", "gallery-decorate-detail"}, "catalog-decorate-desc", "catalog-decorate-syn", CatalogCommand{45, 8}, U'\uE590'},
    {"redact", 8, "annotate-tool-redact", "", GalleryIds{"annotate-tool-redact", "gallery-redact-detail"}, "catalog-redact-desc", "catalog-redact-syn", CatalogCommand{44, 13}, U'\uE69E'},
    {"sanitize", 8, "menu-sanitize", "menu-tools", GalleryIds{"menu-sanitize", "gallery-sanitize-detail"}, "catalog-sanitize-desc", "catalog-sanitize-syn", CatalogCommand{45, 10}, U'\uEC54'},
    {"sign-certified", 8, "sign-certified", "menu-tools", GalleryIds{"sign-certified", "gallery-sign-certified-detail"}, "catalog-sign-certified-desc", "catalog-sign-certified-syn", CatalogCommand{55, 0}, U'\uE606'},
    {"accessibility", 7, "menu-accessibility", "menu-tools", GalleryIds{"menu-accessibility", "gallery-accessibility-detail"}, "catalog-accessibility-desc", "catalog-accessibility-syn", CatalogCommand{45, 12}, U'\uE4E8'},
    {"layers", 9, "sidebar-layers", "menu-view", std::nullopt, "catalog-layers-desc", "catalog-layers-syn", CatalogCommand{57, 7}, U'\uE466'},
    {"tags", 9, "sidebar-tags", "menu-view", std::nullopt, "catalog-tags-desc", "catalog-tags-syn", CatalogCommand{57, 8}, U'\uE67C'},
    {"bates", 9, "catalog-bates", "catalog-bates-path", std::nullopt, "catalog-bates-desc", "catalog-bates-syn", CatalogCommand{60, 0}, U'\uE2A2'},
    {"page-labels", 9, "menu-page-labels", "", std::nullopt, "catalog-page-labels-desc", "catalog-page-labels-syn", CatalogCommand{45, 9}, U'\uE2F6'},
    {"flatten-annotations", 9, "menu-flatten-annotations", "menu-tools", std::nullopt, "catalog-flatten-annotations-desc", "catalog-flatten-annotations-syn", CatalogCommand{56, 0}, U'\uEDF6'},
    {"form-flatten", 9, "tool-form-flatten", "", std::nullopt, "catalog-form-flatten-desc", "catalog-form-flatten-syn", CatalogCommand{46, 6}, U'\uE34A'},
    {"form-regenerate", 9, "menu-form-regenerate", "", std::nullopt, "catalog-form-regenerate-desc", "catalog-form-regenerate-syn", CatalogCommand{46, 7}, U'\uE626'},
    {"admin-settings", 9, "catalog-admin-settings", "prefs-title", std::nullopt, "catalog-admin-settings-desc", "catalog-admin-settings-syn", CatalogCommand{59, 0}, U'\uE432'},
    {"highlight", 2, "annotate-tool-highlight", "", std::nullopt, "catalog-highlight-desc", "catalog-highlight-syn", CatalogCommand{44, 1}, U'\uEC76'},
    {"underline", 2, "annotate-tool-underline", "", std::nullopt, "catalog-underline-desc", "catalog-underline-syn", CatalogCommand{44, 2}, U'\uE5C4'},
    {"strike-out", 2, "annotate-tool-strike-out", "", std::nullopt, "catalog-strike-out-desc", "catalog-strike-out-syn", CatalogCommand{44, 3}, U'\uE5C2'},
    {"note", 2, "annotate-tool-note", "", std::nullopt, "catalog-note-desc", "catalog-note-syn", CatalogCommand{44, 4}, U'\uE348'},
    {"free-text", 2, "annotate-tool-free-text", "", std::nullopt, "catalog-free-text-desc", "catalog-free-text-syn", CatalogCommand{44, 5}, U'\uE48A'},
    {"callout", 2, "annotate-tool-callout", "", std::nullopt, "catalog-callout-desc", "catalog-callout-syn", CatalogCommand{44, 6}, U'\uE178'},
    {"ink", 2, "annotate-tool-ink", "", std::nullopt, "catalog-ink-desc", "catalog-ink-syn", CatalogCommand{44, 11}, U'\uE806'},
    {"rectangle", 2, "annotate-tool-rectangle", "", std::nullopt, "catalog-rectangle-desc", "catalog-rectangle-syn", CatalogCommand{44, 7}, U'\uE3F0'},
    {"ellipse", 2, "annotate-tool-ellipse", "", std::nullopt, "catalog-ellipse-desc", "catalog-ellipse-syn", CatalogCommand{44, 8}, U'\uE18A'},
    {"arrow", 2, "annotate-tool-arrow", "", std::nullopt, "catalog-arrow-desc", "catalog-arrow-syn", CatalogCommand{44, 10}, U'\uE092'},
    {"line", 2, "annotate-tool-line", "", std::nullopt, "catalog-line-desc", "catalog-line-syn", CatalogCommand{44, 9}, U'\uE6D2'},
    {"stamp", 2, "annotate-tool-stamp", "", std::nullopt, "catalog-stamp-desc", "catalog-stamp-syn", CatalogCommand{44, 12}, U'\uEA48'},
    {"measure", 2, "annotate-tool-measure", "", std::nullopt, "catalog-measure-desc", "catalog-measure-syn", CatalogCommand{44, 14}, U'\uE6B8'},
    {"redact-search", 5, "menu-redact-search", "", std::nullopt, "catalog-redact-search-desc", "catalog-redact-search-syn", CatalogCommand{50, 0}, U'\uE30C'},
    {"redact-apply", 5, "menu-redact-apply", "menu-edit", std::nullopt, "catalog-redact-apply-desc", "catalog-redact-apply-syn", CatalogCommand{51, 0}, U'\uE21E'},
    {"edit-text", 1, "tool-edit-text", "", std::nullopt, "catalog-edit-text-desc", "catalog-edit-text-syn", CatalogCommand{39, 0}, U'\uE7D8'},
    {"add-text", 1, "tool-add-text", "", std::nullopt, "catalog-add-text-desc", "catalog-add-text-syn", CatalogCommand{40, 0}, U'\uE6EE'},
    {"insert-image", 1, "menu-insert-image", "", std::nullopt, "catalog-insert-image-desc", "catalog-insert-image-syn", CatalogCommand{42, 0}, U'\uE2CC'},
    {"find-replace", 1, "menu-find-replace", "", std::nullopt, "catalog-find-replace-desc", "catalog-find-replace-syn", CatalogCommand{43, 0}, U'\uE30C'},
    {"links", 1, "menu-links", "", std::nullopt, "catalog-links-desc", "catalog-links-syn", CatalogCommand{45, 7}, U'\uE2E2'},
    {"recognize-fields", 1, "menu-form-recognize", "", std::nullopt, "catalog-recognize-fields-desc", "catalog-recognize-fields-syn", CatalogCommand{46, 8}, U'\uE6B6'},
    {"fill", 4, "tool-fill", "", std::nullopt, "catalog-fill-desc", "catalog-fill-syn", CatalogCommand{13, 0}, U'\uE3B4'},
    {"sign", 4, "menu-sign", "", std::nullopt, "catalog-sign-desc", "catalog-sign-syn", CatalogCommand{45, 2}, U'\uEBAC'},
    {"highlight-fields", 4, "menu-highlight-fields", "menu-view", std::nullopt, "catalog-highlight-fields-desc", "catalog-highlight-fields-syn", CatalogCommand{23, 0}, U'\uE186'},
    {"field-names", 1, "menu-field-names", "menu-view", std::nullopt, "catalog-field-names-desc", "catalog-field-names-syn", CatalogCommand{24, 0}, U'\uE478'},
    {"form-export", 4, "menu-form-export", "", std::nullopt, "catalog-form-export-desc", "catalog-form-export-syn", CatalogCommand{46, 2}, U'\uEAF0'},
    {"form-import", 4, "menu-form-import", "", std::nullopt, "catalog-form-import-desc", "catalog-form-import-syn", CatalogCommand{46, 3}, U'\uE20C'},
    {"form-clear", 4, "tool-form-clear", "", std::nullopt, "catalog-form-clear-desc", "catalog-form-clear-syn", CatalogCommand{46, 4}, U'\uE4F8'},
    {"reset-form", 4, "tool-reset-form", "menu-form", std::nullopt, "catalog-reset-form-desc", "catalog-reset-form-syn", CatalogCommand{27, 0}, U'\uE038'},
    {"form-merge", 4, "menu-form-merge", "menu-tools", std::nullopt, "catalog-form-merge-desc", "catalog-form-merge-syn", CatalogCommand{46, 5}, U'\uED3E'},
    {"rotate", 3, "menu-rotate-right", "", std::nullopt, "catalog-rotate-desc", "catalog-rotate-syn", CatalogCommand{15, 0}, U'\uE036'},
    {"rotate-left", 3, "menu-rotate-left", "", std::nullopt, "catalog-rotate-left-desc", "catalog-rotate-left-syn", CatalogCommand{16, 0}, U'\uE038'},
    {"delete", 3, "menu-delete", "", std::nullopt, "catalog-delete-desc", "catalog-delete-syn", CatalogCommand{21, 0}, U'\uE4A6'},
    {"duplicate", 3, "menu-duplicate", "", std::nullopt, "catalog-duplicate-desc", "catalog-duplicate-syn", CatalogCommand{18, 0}, U'\uE1CA'},
    {"insert-blank", 3, "menu-insert-blank", "", std::nullopt, "catalog-insert-blank-desc", "catalog-insert-blank-syn", CatalogCommand{19, 0}, U'\uE236'},
    {"insert-pdf", 3, "menu-insert-pdf", "", std::nullopt, "catalog-insert-pdf-desc", "catalog-insert-pdf-syn", CatalogCommand{20, 0}, U'\uE702'},
    {"crop", 3, "menu-crop", "", std::nullopt, "catalog-crop-desc", "catalog-crop-syn", CatalogCommand{21, 1}, U'\uE1D4'},
    {"extract", 3, "menu-extract", "", std::nullopt, "catalog-extract-desc", "catalog-extract-syn", CatalogCommand{21, 2}, U'\uE5DE'},
    {"copy", 0, "tool-copy", "menu-edit", std::nullopt, "catalog-copy-desc", "catalog-copy-syn", CatalogCommand{14, 0}, U'\uE1CC'},
    {"rotate-view", 0, "menu-rotate-view-right", "menu-view", std::nullopt, "catalog-rotate-view-desc", "catalog-rotate-view-syn", CatalogCommand{36, 1}, U'\uE036'},
    {"fit-width", 0, "menu-fit-width", "menu-view", std::nullopt, "catalog-fit-width-desc", "catalog-fit-width-syn", CatalogCommand{31, 0}, U'\uE534'},
    {"fit-page", 0, "menu-fit-page", "menu-view", std::nullopt, "catalog-fit-page-desc", "catalog-fit-page-syn", CatalogCommand{32, 0}, U'\uE1D0'},
    {"fullscreen", 0, "menu-fullscreen", "menu-view", std::nullopt, "catalog-fullscreen-desc", "catalog-fullscreen-syn", CatalogCommand{33, 0}, U'\uE626'},
    {"reading-mode", 0, "menu-reading-mode", "menu-view", std::nullopt, "catalog-reading-mode-desc", "catalog-reading-mode-syn", CatalogCommand{34, 0}, U'\uE0E6'},
    {"night-mode", 0, "prefs-dark-pages-name", "prefs-appearance-path", std::nullopt, "catalog-night-mode-desc", "catalog-night-mode-syn", CatalogCommand{38, 0}, U'\uE330'},
    {"print", 0, "menu-print", "menu-file", std::nullopt, "catalog-print-desc", "catalog-print-syn", CatalogCommand{45, 4}, U'\uE3DC'},
    {"properties", 0, "menu-properties", "menu-file", std::nullopt, "catalog-properties-desc", "catalog-properties-syn", CatalogCommand{45, 0}, U'\uE2CE'},
    {"export-images", 0, "menu-export-images", "menu-tools", std::nullopt, "catalog-export-images-desc", "catalog-export-images-syn", CatalogCommand{45, 3}, U'\uE836'},
    {"add-bookmark", 0, "menu-add-bookmark", "menu-tools", std::nullopt, "catalog-add-bookmark-desc", "catalog-add-bookmark-syn", CatalogCommand{47, 0}, U'\uE0EA'},
    {"convert-files", 0, "menu-convert-files", "menu-file", std::nullopt, "catalog-convert-files-desc", "catalog-convert-files-syn", CatalogCommand{53, 0}, U'\uE710'},
    {"all-tools", 11, "finder-all-tools", "catalog-all-tools-path", std::nullopt, "catalog-all-tools-desc", "catalog-all-tools-syn", CatalogCommand{58, 0}, U'\uE464'},
};

std::vector<CatalogEntry> build_command_catalogue() {
    std::vector<CatalogEntry> entries;
    entries.reserve(std::size(tool_rows));
    for (const ToolRow& row : tool_rows) {
        CatalogEntry entry;
        entry.gallery = row.gallery;
        entry.path_id = row.path_id;
        entry.key = row.key;
        entry.icon = row.icon;
        entry.label_id = row.label_id;
        entry.description_id = row.description_id;
        entry.synonyms_id = row.synonyms_id;
        entry.command = row.command;
        entry.task_group = row.task_group;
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
    for (const CatalogEntry& entry : command_catalogue()) {
        if (entry.key == key) {
            return &entry;
        }
    }
    return nullptr;
}

} // namespace quorvane::app::catalogue
