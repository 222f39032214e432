#include "app/src/tool_spec/tool_table.hpp"

#include "app/src/app/app_state.hpp"

#include <algorithm>

namespace quorvane::app::tool_spec {

namespace {

using app::AppMode;
using catalogue::AnnotateToolKind;
using catalogue::CatalogCommand;
using catalogue::CatalogKind;
using catalogue::FileToolKind;
using catalogue::FormToolKind;
using catalogue::PageToolKind;
using catalogue::PointerKind;
using catalogue::SidePanelKind;

constexpr CatalogCommand cmd(CatalogKind kind) {
    return catalogue::command(kind);
}
constexpr CatalogCommand file(FileToolKind k) {
    return catalogue::command(CatalogKind::File, k);
}
constexpr CatalogCommand form(FormToolKind k) {
    return catalogue::command(CatalogKind::Form, k);
}
constexpr CatalogCommand annotate(AnnotateToolKind k) {
    return catalogue::command(CatalogKind::Annotate, k);
}
constexpr CatalogCommand page_tool(PageToolKind k) {
    return catalogue::command(CatalogKind::PageTool, k);
}
constexpr CatalogCommand pointer(PointerKind k) {
    return catalogue::command(CatalogKind::Pointer, k);
}
constexpr CatalogCommand panel(SidePanelKind k) {
    return catalogue::command(CatalogKind::ShowPanel, k);
}

constexpr int text_section = -1;

struct Row {
    CatalogCommand command;
    std::string_view key;
    char32_t icon;
    std::string_view label;
    std::string_view section_text; // when section_mode is text_section
    int section_mode;
    std::string_view path0;
    std::string_view path1;
    std::uint8_t category;
    std::uint8_t activation;
    std::string_view description; // empty: none
    std::string_view synonyms;
};

constexpr int read = static_cast<int>(AppMode::Read);
constexpr int edit = static_cast<int>(AppMode::Edit);
constexpr int annot = static_cast<int>(AppMode::Annotate);
constexpr int organize = static_cast<int>(AppMode::Organize);
constexpr int form_mode = static_cast<int>(AppMode::Form);
constexpr int protect = static_cast<int>(AppMode::Protect);
constexpr int txt = text_section;
constexpr std::uint8_t unlisted = unlisted_category;

// clang-format off
const Row rows[] = {
    {file(FileToolKind::Reduce), "reduce", U'\uE09A', "menu-reduce", "menu-tools", txt, "menu-tools", "", 6, 2, "catalog-reduce-desc", "catalog-reduce-syn"},
    {file(FileToolKind::Convert), "convert-document", U'\uE0A0', "menu-convert-document", "menu-file", txt, "menu-file", "", 6, 2, "catalog-convert-document-desc", "catalog-convert-document-syn"},
    {cmd(CatalogKind::Combine), "combine", U'\uED3E', "menu-combine", "menu-file", txt, "menu-file", "", 6, 3, "catalog-combine-desc", "catalog-combine-syn"},
    {file(FileToolKind::Protect), "protect", U'\uE308', "menu-protect", "menu-tools", txt, "menu-tools", "mode-protect", 6, 2, "catalog-protect-desc", "catalog-protect-syn"},
    {file(FileToolKind::Ocr), "ocr", U'\uEBB6', "menu-ocr", "menu-tools", txt, "menu-tools", "", 7, 2, "catalog-ocr-desc", "catalog-ocr-syn"},
    {form(FormToolKind::Design), "prepare-form", U'\uE69C', "menu-form-design", "", edit, "menu-tools", "mode-edit", 7, 0, "catalog-prepare-form-desc", "catalog-prepare-form-syn"},
    {cmd(CatalogKind::Compare), "compare", U'\uE27C', "menu-compare", "menu-file", txt, "menu-file", "", 7, 3, "catalog-compare-desc", "catalog-compare-syn"},
    {file(FileToolKind::Decorate), "decorate", U'\uE6D6', "menu-decorate", "", organize, "menu-tools", "menu-pages", 7, 2, "catalog-decorate-desc", "catalog-decorate-syn"},
    {annotate(AnnotateToolKind::Redact), "redact", U'\uE21E', "annotate-tool-redact", "", protect, "menu-tools", "mode-protect", 8, 1, "catalog-redact-desc", "catalog-redact-syn"},
    {file(FileToolKind::Sanitize), "sanitize", U'\uEC54', "menu-sanitize", "menu-tools", txt, "menu-tools", "mode-protect", 8, 2, "catalog-sanitize-desc", "catalog-sanitize-syn"},
    {cmd(CatalogKind::SignCertified), "sign-certified", U'\uE606', "sign-certified", "menu-tools", txt, "menu-tools", "", 8, 2, "catalog-sign-certified-desc", "catalog-sign-certified-syn"},
    {file(FileToolKind::Accessibility), "accessibility", U'\uECFE', "menu-accessibility", "menu-tools", txt, "menu-tools", "", 7, 2, "catalog-accessibility-desc", "catalog-accessibility-syn"},
    {panel(SidePanelKind::Layers), "layers", U'\uEDF6', "sidebar-layers", "menu-view", txt, "menu-view", "menu-panels", 9, 13, "catalog-layers-desc", "catalog-layers-syn"},
    {panel(SidePanelKind::Accessibility), "tags", U'\uE67C', "sidebar-tags", "menu-view", txt, "menu-view", "menu-panels", 9, 13, "catalog-tags-desc", "catalog-tags-syn"},
    {cmd(CatalogKind::Bates), "bates", U'\uE2A2', "catalog-bates", "catalog-bates-path", txt, "", "", 9, 15, "catalog-bates-desc", "catalog-bates-syn"},
    {file(FileToolKind::PageLabels), "page-labels", U'\uE2F6', "menu-page-labels", "", organize, "menu-tools", "menu-pages", 9, 2, "catalog-page-labels-desc", "catalog-page-labels-syn"},
    {cmd(CatalogKind::FlattenAnnotations), "flatten-annotations", U'\uE468', "menu-flatten-annotations", "menu-tools", txt, "menu-tools", "", 9, 12, "catalog-flatten-annotations-desc", "catalog-flatten-annotations-syn"},
    {form(FormToolKind::Flatten), "form-flatten", U'\uE468', "tool-form-flatten", "", form_mode, "menu-tools", "menu-form", 9, 0, "catalog-form-flatten-desc", "catalog-form-flatten-syn"},
    {form(FormToolKind::Regenerate), "form-regenerate", U'\uE094', "menu-form-regenerate", "", form_mode, "menu-tools", "mode-edit", 9, 0, "catalog-form-regenerate-desc", "catalog-form-regenerate-syn"},
    {cmd(CatalogKind::AdminSettings), "admin-settings", U'\uE5D4', "catalog-admin-settings", "prefs-title", txt, "", "", 9, 11, "catalog-admin-settings-desc", "catalog-admin-settings-syn"},
    {annotate(AnnotateToolKind::Highlight), "highlight", U'\uEC76', "annotate-tool-highlight", "", annot, "menu-tools", "mode-annotate", 2, 1, "catalog-highlight-desc", "catalog-highlight-syn"},
    {annotate(AnnotateToolKind::Underline), "underline", U'\uE5C4', "annotate-tool-underline", "", annot, "menu-tools", "mode-annotate", 2, 1, "catalog-underline-desc", "catalog-underline-syn"},
    {annotate(AnnotateToolKind::StrikeOut), "strike-out", U'\uE5C2', "annotate-tool-strike-out", "", annot, "menu-tools", "mode-annotate", 2, 1, "catalog-strike-out-desc", "catalog-strike-out-syn"},
    {annotate(AnnotateToolKind::Note), "note", U'\uE166', "annotate-tool-note", "", annot, "menu-tools", "mode-annotate", 2, 1, "catalog-note-desc", "catalog-note-syn"},
    {annotate(AnnotateToolKind::FreeText), "free-text", U'\uE48A', "annotate-tool-free-text", "", annot, "menu-tools", "mode-annotate", 2, 1, "catalog-free-text-desc", "catalog-free-text-syn"},
    {annotate(AnnotateToolKind::Callout), "callout", U'\uE178', "annotate-tool-callout", "", annot, "menu-tools", "mode-annotate", 2, 1, "catalog-callout-desc", "catalog-callout-syn"},
    {annotate(AnnotateToolKind::Ink), "ink", U'\uE806', "annotate-tool-ink", "", annot, "menu-tools", "mode-annotate", 2, 1, "catalog-ink-desc", "catalog-ink-syn"},
    {annotate(AnnotateToolKind::Rectangle), "rectangle", U'\uE45E', "annotate-tool-rectangle", "", annot, "menu-tools", "mode-annotate", 2, 1, "catalog-rectangle-desc", "catalog-rectangle-syn"},
    {annotate(AnnotateToolKind::Ellipse), "ellipse", U'\uE18A', "annotate-tool-ellipse", "", annot, "menu-tools", "mode-annotate", 2, 1, "catalog-ellipse-desc", "catalog-ellipse-syn"},
    {annotate(AnnotateToolKind::Arrow), "arrow", U'\uE092', "annotate-tool-arrow", "", annot, "menu-tools", "mode-annotate", 2, 1, "catalog-arrow-desc", "catalog-arrow-syn"},
    {annotate(AnnotateToolKind::Line), "line", U'\uE6D2', "annotate-tool-line", "", annot, "menu-tools", "mode-annotate", 2, 1, "catalog-line-desc", "catalog-line-syn"},
    {annotate(AnnotateToolKind::Stamp), "stamp", U'\uEA48', "annotate-tool-stamp", "", annot, "menu-tools", "mode-annotate", 2, 1, "catalog-stamp-desc", "catalog-stamp-syn"},
    {annotate(AnnotateToolKind::Measure), "measure", U'\uE6B8', "annotate-tool-measure", "", annot, "menu-tools", "mode-annotate", 2, 1, "catalog-measure-desc", "catalog-measure-syn"},
    {cmd(CatalogKind::RedactSearch), "redact-search", U'\uEA64', "menu-redact-search", "", protect, "menu-tools", "mode-protect", 5, 8, "catalog-redact-search-desc", "catalog-redact-search-syn"},
    {cmd(CatalogKind::RedactApply), "redact-apply", U'\uE53A', "menu-redact-apply", "menu-edit", txt, "menu-tools", "mode-protect", 5, 0, "catalog-redact-apply-desc", "catalog-redact-apply-syn"},
    {cmd(CatalogKind::EditText), "edit-text", U'\uE1DC', "tool-edit-text", "", edit, "menu-tools", "mode-edit", 1, 1, "catalog-edit-text-desc", "catalog-edit-text-syn"},
    {cmd(CatalogKind::AddText), "add-text", U'\uE7D8', "tool-add-text", "", edit, "menu-tools", "mode-edit", 1, 1, "catalog-add-text-desc", "catalog-add-text-syn"},
    {cmd(CatalogKind::InsertImage), "insert-image", U'\uE2CC', "menu-insert-image", "", edit, "menu-tools", "mode-edit", 1, 4, "catalog-insert-image-desc", "catalog-insert-image-syn"},
    {cmd(CatalogKind::FindReplace), "find-replace", U'\uE83C', "menu-find-replace", "", edit, "menu-tools", "mode-edit", 1, 1, "catalog-find-replace-desc", "catalog-find-replace-syn"},
    {file(FileToolKind::Links), "links", U'\uE2E2', "menu-links", "", edit, "menu-tools", "mode-edit", 1, 1, "catalog-links-desc", "catalog-links-syn"},
    {form(FormToolKind::Recognize), "recognize-fields", U'\uE6B6', "menu-form-recognize", "", edit, "menu-tools", "mode-edit", 1, 0, "catalog-recognize-fields-desc", "catalog-recognize-fields-syn"},
    {pointer(PointerKind::Select), "fill", U'\uEB0A', "tool-fill", "", form_mode, "", "", 4, 6, "catalog-fill-desc", "catalog-fill-syn"},
    {file(FileToolKind::Sign), "sign", U'\uEBAC', "menu-sign", "", form_mode, "menu-tools", "menu-form", 4, 2, "catalog-sign-desc", "catalog-sign-syn"},
    {cmd(CatalogKind::SignReceived), "sign-received", U'\uE398', "menu-sign-received", "", read, "", "", unlisted, 9, "", ""},
    {cmd(CatalogKind::ToggleFieldHighlight), "highlight-fields", U'\uE3F2', "menu-highlight-fields", "menu-view", txt, "menu-view", "", 4, 0, "catalog-highlight-fields-desc", "catalog-highlight-fields-syn"},
    {cmd(CatalogKind::ToggleFieldNames), "field-names", U'\uE47A', "menu-field-names", "menu-view", txt, "menu-view", "", 1, 0, "catalog-field-names-desc", "catalog-field-names-syn"},
    {form(FormToolKind::Export), "form-export", U'\uE20C', "menu-form-export", "", form_mode, "menu-tools", "menu-form", 4, 4, "catalog-form-export-desc", "catalog-form-export-syn"},
    {form(FormToolKind::Import), "form-import", U'\uE4C0', "menu-form-import", "", form_mode, "menu-tools", "menu-form", 4, 4, "catalog-form-import-desc", "catalog-form-import-syn"},
    {form(FormToolKind::Clear), "form-clear", U'\uE0AE', "tool-form-clear", "", form_mode, "menu-tools", "menu-form", 4, 0, "catalog-form-clear-desc", "catalog-form-clear-syn"},
    {cmd(CatalogKind::ResetForm), "reset-form", U'\uE096', "tool-reset-form", "menu-form", txt, "menu-tools", "menu-form", 4, 0, "catalog-reset-form-desc", "catalog-reset-form-syn"},
    {form(FormToolKind::Merge), "form-merge", U'\uE476', "menu-form-merge", "menu-tools", txt, "menu-tools", "mode-edit", 4, 5, "catalog-form-merge-desc", "catalog-form-merge-syn"},
    {cmd(CatalogKind::RotateRight), "rotate", U'\uE036', "menu-rotate-right", "", organize, "menu-tools", "menu-pages", 3, 0, "catalog-rotate-desc", "catalog-rotate-syn"},
    {cmd(CatalogKind::RotateLeft), "rotate-left", U'\uE038', "menu-rotate-left", "", organize, "menu-tools", "menu-pages", 3, 0, "catalog-rotate-left-desc", "catalog-rotate-left-syn"},
    {page_tool(PageToolKind::Delete), "delete", U'\uE4A6', "menu-delete", "", organize, "menu-edit", "", 3, 0, "catalog-delete-desc", "catalog-delete-syn"},
    {cmd(CatalogKind::Duplicate), "duplicate", U'\uE1CC', "menu-duplicate", "", organize, "menu-edit", "", 3, 0, "catalog-duplicate-desc", "catalog-duplicate-syn"},
    {cmd(CatalogKind::InsertBlank), "insert-blank", U'\uE236', "menu-insert-blank", "", organize, "menu-tools", "menu-pages", 3, 0, "catalog-insert-blank-desc", "catalog-insert-blank-syn"},
    {cmd(CatalogKind::InsertPdf), "insert-pdf", U'\uE702', "menu-insert-pdf", "", organize, "menu-tools", "menu-pages", 3, 4, "catalog-insert-pdf-desc", "catalog-insert-pdf-syn"},
    {page_tool(PageToolKind::Crop), "crop", U'\uE1D4', "menu-crop", "", organize, "menu-tools", "menu-pages", 3, 1, "catalog-crop-desc", "catalog-crop-syn"},
    {page_tool(PageToolKind::Extract), "extract", U'\uEAF0', "menu-extract", "", organize, "menu-tools", "menu-pages", 3, 1, "catalog-extract-desc", "catalog-extract-syn"},
    {cmd(CatalogKind::Copy), "copy", U'\uE1CA', "tool-copy", "menu-edit", txt, "menu-edit", "", 0, 0, "catalog-copy-desc", "catalog-copy-syn"},
    {catalogue::command(CatalogKind::RotateView, 1), "rotate-view", U'\uEDF2', "menu-rotate-view-right", "menu-view", txt, "menu-view", "", 0, 0, "catalog-rotate-view-desc", "catalog-rotate-view-syn"},
    {cmd(CatalogKind::FitWidth), "fit-width", U'\uE534', "menu-fit-width", "menu-view", txt, "menu-view", "", 0, 0, "catalog-fit-width-desc", "catalog-fit-width-syn"},
    {cmd(CatalogKind::FitPage), "fit-page", U'\uE1D0', "menu-fit-page", "menu-view", txt, "menu-view", "", 0, 0, "catalog-fit-page-desc", "catalog-fit-page-syn"},
    {cmd(CatalogKind::Fullscreen), "fullscreen", U'\uE626', "menu-fullscreen", "menu-view", txt, "menu-view", "", 0, 0, "catalog-fullscreen-desc", "catalog-fullscreen-syn"},
    {cmd(CatalogKind::ReadingMode), "reading-mode", U'\uE0A8', "menu-reading-mode", "menu-view", txt, "menu-view", "", 0, 0, "catalog-reading-mode-desc", "catalog-reading-mode-syn"},
    {cmd(CatalogKind::DarkPagesSetting), "night-mode", U'\uE330', "prefs-dark-pages-name", "prefs-appearance-path", txt, "", "", 0, 10, "catalog-night-mode-desc", "catalog-night-mode-syn"},
    {file(FileToolKind::Print), "print", U'\uE3DC', "menu-print", "menu-file", txt, "menu-file", "", 0, 2, "catalog-print-desc", "catalog-print-syn"},
    {file(FileToolKind::Document), "properties", U'\uE2C8', "menu-properties", "menu-file", txt, "menu-file", "", 0, 2, "catalog-properties-desc", "catalog-properties-syn"},
    {file(FileToolKind::Export), "export-images", U'\uE836', "menu-export-images", "menu-tools", txt, "menu-tools", "", 0, 2, "catalog-export-images-desc", "catalog-export-images-syn"},
    {cmd(CatalogKind::AddBookmark), "add-bookmark", U'\uE0EA', "menu-add-bookmark", "menu-tools", txt, "menu-tools", "", 0, 0, "catalog-add-bookmark-desc", "catalog-add-bookmark-syn"},
    {cmd(CatalogKind::Convert), "convert-files", U'\uE710', "menu-convert-files", "menu-file", txt, "menu-file", "", 0, 3, "catalog-convert-files-desc", "catalog-convert-files-syn"},
    {cmd(CatalogKind::AllTools), "all-tools", U'\uE296', "finder-all-tools", "catalog-all-tools-path", txt, "", "", 11, 14, "catalog-all-tools-desc", "catalog-all-tools-syn"},
    {annotate(AnnotateToolKind::Select), "annotate-select", U'\uE1DC', "annotate-tool-select", "", read, "", "", unlisted, 7, "", ""},
    {pointer(PointerKind::Hand), "hand", U'\uE298', "tool-hand", "", read, "", "", unlisted, 0, "", ""},
};

struct GalleryRow {
    std::string_view label;
    std::string_view detail;
};
// Rows 1 to 12.
const GalleryRow gallery_rows[] = {
    {"menu-reduce", "gallery-reduce-detail"},
    {"gallery-convert", "gallery-convert-detail"},
    {"menu-combine", "gallery-combine-detail"},
    {"menu-protect", "gallery-protect-detail"},
    {"menu-ocr", "gallery-ocr-detail"},
    {"gallery-prepare-form", "gallery-prepare-form-detail"},
    {"gallery-compare", "gallery-compare-detail"},
    {"menu-decorate", "gallery-decorate-detail"},
    {"annotate-tool-redact", "gallery-redact-detail"},
    {"menu-sanitize", "gallery-sanitize-detail"},
    {"sign-certified", "gallery-sign-certified-detail"},
    {"menu-accessibility", "gallery-accessibility-detail"},
};

struct ButtonRow {
    std::string_view key; // the row's key
    int mode;
    std::uint8_t position;
    std::string_view label;
    std::string_view tip;
    std::string_view group;
    std::uint8_t placement;
    std::uint8_t grouped;
    bool extra;
};

const ButtonRow button_rows[] = {
    {"protect", protect, 4, "menu-protect", "tool-protect-tip", "", 0, 0, false},
    {"prepare-form", edit, 3, "tool-prepare-form", "tool-prepare-form-tip", "", 0, 0, false},
    {"redact", protect, 2, "annotate-tool-redact", "annotate-tool-redact-tip", "", 0, 0, false},
    {"sanitize", protect, 5, "menu-sanitize", "tool-sanitize-tip", "", 0, 0, false},
    {"page-labels", organize, 7, "tool-page-labels-entry", "tool-page-labels-tip", "", 2, 0, false},
    {"highlight", annot, 2, "annotate-tool-highlight", "annotate-tool-highlight-tip", "tool-group-markup", 1, 1, false},
    {"underline", annot, 3, "annotate-tool-underline", "annotate-tool-underline-tip", "tool-group-markup", 1, 1, false},
    {"strike-out", annot, 4, "annotate-tool-strike-out", "annotate-tool-strike-out-tip", "tool-group-markup", 1, 1, false},
    {"note", annot, 5, "annotate-tool-note", "annotate-tool-note-tip", "", 0, 0, false},
    {"free-text", annot, 6, "annotate-tool-free-text", "annotate-tool-free-text-tip", "tool-group-text", 1, 1, false},
    {"callout", annot, 7, "annotate-tool-callout", "annotate-tool-callout-tip", "tool-group-text", 1, 1, false},
    {"ink", annot, 12, "annotate-tool-ink", "annotate-tool-ink-tip", "", 0, 0, false},
    {"rectangle", annot, 8, "annotate-tool-rectangle", "annotate-tool-rectangle-tip", "tool-group-shapes", 1, 0, false},
    {"ellipse", annot, 9, "annotate-tool-ellipse", "annotate-tool-ellipse-tip", "tool-group-shapes", 1, 0, false},
    {"arrow", annot, 11, "annotate-tool-arrow", "annotate-tool-arrow-tip", "tool-group-shapes", 1, 0, false},
    {"line", annot, 10, "annotate-tool-line", "annotate-tool-line-tip", "tool-group-shapes", 1, 0, false},
    {"stamp", annot, 13, "annotate-tool-stamp", "annotate-tool-stamp-tip", "", 0, 0, false},
    {"measure", annot, 14, "annotate-tool-measure", "annotate-tool-measure-tip", "", 0, 0, false},
    {"redact-search", protect, 3, "menu-redact-search", "tool-redact-search-tip", "", 0, 0, false},
    {"edit-text", edit, 1, "tool-edit-text", "tool-edit-text-tip", "", 0, 0, false},
    {"add-text", edit, 4, "tool-add-text", "tool-add-text-tip", "", 0, 0, false},
    {"insert-image", edit, 5, "tool-insert-image-entry", "tool-insert-image-tip", "", 0, 0, false},
    {"find-replace", edit, 2, "tool-find-replace-entry", "tool-find-replace-tip", "", 0, 0, false},
    {"links", edit, 6, "tool-links-entry", "tool-links-tip", "", 0, 0, false},
    {"fill", form_mode, 1, "tool-fill", "tool-fill-tip", "", 0, 0, false},
    {"rotate", organize, 0, "tool-rotate", "tool-rotate-tip", "", 0, 0, false},
    {"delete", organize, 1, "tool-delete", "tool-delete-tip", "", 0, 0, false},
    {"duplicate", organize, 2, "tool-duplicate", "tool-duplicate-tip", "", 0, 0, false},
    {"insert-blank", organize, 3, "tool-insert-blank", "tool-insert-blank-tip", "tool-group-insert", 1, 0, false},
    {"insert-pdf", organize, 4, "tool-insert-pdf-entry", "tool-insert-pdf-tip", "tool-group-insert", 1, 0, false},
    {"crop", organize, 6, "tool-crop-entry", "tool-crop-tip", "", 2, 0, false},
    {"extract", organize, 5, "tool-extract-entry", "tool-extract-tip", "", 0, 0, false},
    {"annotate-select", annot, 1, "annotate-tool-select", "annotate-tool-select-tip", "", 0, 0, false},
    {"annotate-select", protect, 1, "annotate-tool-select", "annotate-tool-select-tip", "", 0, 0, true},
    {"hand", annot, 0, "tool-hand", "tool-hand-tip", "", 0, 0, false},
    {"hand", edit, 0, "tool-hand", "tool-hand-tip", "", 0, 0, true},
    {"hand", form_mode, 0, "tool-hand", "tool-hand-tip", "", 0, 0, true},
    {"hand", protect, 0, "tool-hand", "tool-hand-tip", "", 0, 0, true},
};

using Controls = std::vector<std::pair<std::uint8_t, std::uint8_t>>;

struct BarRow {
    std::string_view key;
    std::uint64_t kind;
    std::string_view hint;
    std::string_view label;
    Controls controls;
    std::uint8_t last;
};

const Controls markup{{0, 0}, {1, 0}, {4, 0}};
const Controls text_box{{1, 0}, {5, 0}, {6, 0}, {2, 0}, {0, 0}, {4, 0}};
const Controls shape{{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}};
const Controls line_like{{0, 0}, {1, 0}, {3, 0}, {4, 0}};

std::vector<BarRow> bar_rows() {
    return {
        {"redact", 1, "", "annotate-tool-redact", {{12, 0}, {13, 0}}, 255},
        {"highlight", 0, "tool-bar-hint-markup", "annotate-tool-highlight", markup, 255},
        {"underline", 0, "tool-bar-hint-markup", "annotate-tool-underline", markup, 255},
        {"strike-out", 0, "tool-bar-hint-markup", "annotate-tool-strike-out", markup, 255},
        {"note", 0, "tool-bar-hint-note", "annotate-tool-note", {{1, 0}, {4, 0}}, 255},
        {"free-text", 0, "tool-bar-hint-free-text", "annotate-tool-free-text", text_box, 255},
        {"callout", 0, "tool-bar-hint-callout", "annotate-tool-callout", text_box, 255},
        {"ink", 0, "tool-bar-hint-ink", "annotate-tool-ink", {{1, 0}, {3, 0}, {4, 0}}, 255},
        {"rectangle", 0, "tool-bar-hint-shape", "annotate-tool-rectangle", shape, 255},
        {"ellipse", 0, "tool-bar-hint-shape", "annotate-tool-ellipse", shape, 255},
        {"arrow", 0, "tool-bar-hint-line", "annotate-tool-arrow", line_like, 255},
        {"line", 0, "tool-bar-hint-line", "annotate-tool-line", line_like, 255},
        {"stamp", 0, "tool-bar-hint-stamp", "annotate-tool-stamp",
         {{7, 0}, {8, 0}, {1, 0}, {9, 0}, {10, 0}, {11, 0}, {4, 0}}, 255},
        {"measure", 2, "", "annotate-tool-measure", {{15, 0}, {16, 0}, {1, 0}, {3, 0}, {4, 0}}, 255},
        {"edit-text", 8, "", "tool-edit-text",
         {{32, 0}, {32, 1}, {32, 2}, {32, 3}, {32, 4}, {32, 5}, {32, 6}, {32, 7}, {32, 8}, {32, 9}}, 255},
        {"add-text", 0, "tool-bar-hint-add-text", "tool-add-text", {{14, 0}}, 255},
        {"find-replace", 6, "", "tool-find-replace", {{28, 0}, {29, 0}, {30, 0}, {31, 0}}, 4},
        {"links", 5, "", "tool-links", {{25, 0}, {26, 0}, {27, 0}}, 3},
        {"crop", 3, "", "tool-crop", {{19, 4}, {19, 0}, {19, 1}, {19, 2}, {19, 3}, {19, 5}}, 1},
        {"extract", 4, "", "tool-extract", {}, 2},
    };
}
// clang-format on

ToolSection section_of(const Row& row) {
    if (row.section_mode == text_section) {
        return ToolSection{row.section_text, std::nullopt};
    }
    return ToolSection{{}, static_cast<AppMode>(row.section_mode)};
}

ToolButton button_of(const ButtonRow& b) {
    return ToolButton{
        .placement = b.placement,
        .grouped = b.grouped,
        .group = b.group,
        .label = b.label,
        .tip = b.tip,
        .mode = static_cast<AppMode>(b.mode),
        .position = b.position};
}

ToolSpec& row_with_key(std::vector<ToolSpec>& table, std::string_view key) {
    return *std::ranges::find(table, key, &ToolSpec::key);
}

std::vector<ToolSpec> build_table() {
    std::vector<ToolSpec> table;
    table.reserve(std::size(rows));
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        const Row& row = rows[i];
        ToolSpec tool;
        tool.command = row.command;
        tool.key = row.key;
        tool.icon = row.icon;
        tool.menu_label = row.label;
        tool.section = section_of(row);
        for (const std::string_view p : {row.path0, row.path1}) {
            if (!p.empty()) {
                tool.path.push_back(p);
            }
        }
        tool.category = row.category;
        if (!row.description.empty()) {
            tool.description = std::string(row.description);
            tool.synonyms = std::string(row.synonyms);
        }
        if (i < std::size(gallery_rows)) {
            tool.gallery_label = gallery_rows[i].label;
            tool.gallery_detail = gallery_rows[i].detail;
        }
        tool.activation = row.activation;
        const CatalogKind kind = catalogue::kind_of(row.command);
        tool.selection_flag = kind == CatalogKind::RotateRight || kind == CatalogKind::RotateLeft ||
                              kind == CatalogKind::Duplicate || kind == CatalogKind::Copy;
        if (kind == CatalogKind::Annotate &&
            row.command.argument != static_cast<std::uint8_t>(AnnotateToolKind::Select)) {
            tool.annotation_tool = row.command.argument;
        }
        table.push_back(std::move(tool));
    }
    for (const ButtonRow& b : button_rows) {
        ToolSpec& tool = row_with_key(table, b.key);
        if (b.extra) {
            tool.extra_buttons.push_back(button_of(b));
        } else {
            tool.button = button_of(b);
        }
    }
    for (BarRow& bar : bar_rows()) {
        row_with_key(table, bar.key).active_bar =
            ActiveToolBar{bar.kind, bar.hint, bar.label, std::move(bar.controls), bar.last};
    }
    return table;
}

std::size_t list_of_mode(AppMode mode) {
    switch (mode) {
    case AppMode::Read:
        return mode_list_read;
    case AppMode::Annotate:
        return mode_list_annotate;
    case AppMode::Form:
        return mode_list_form;
    case AppMode::Edit:
        return mode_list_edit;
    case AppMode::Organize:
        return mode_list_organize;
    case AppMode::Protect:
        return mode_list_protect;
    }
    return mode_list_read;
}

ModeToolLists build_mode_lists(bool secondary_only) {
    struct Placed {
        std::uint8_t position;
        ModeTool tool;
    };
    std::array<std::vector<Placed>, 6> placed;
    for (const ToolSpec& tool : tool_table()) {
        auto add = [&](const ToolButton& b) {
            if (b.placement == no_button || (secondary_only && b.placement != 2)) {
                return;
            }
            placed[list_of_mode(b.mode)].push_back(
                {b.position, ModeTool{tool.icon, b.label, b.tip, tool.command}});
        };
        if (tool.button) {
            add(*tool.button);
        }
        for (const ToolButton& b : tool.extra_buttons) {
            add(b);
        }
    }
    ModeToolLists lists;
    for (std::size_t m = 0; m < placed.size(); ++m) {
        std::ranges::stable_sort(placed[m], {}, &Placed::position);
        for (const Placed& p : placed[m]) {
            lists[m].push_back(p.tool);
        }
    }
    return lists;
}

} // namespace

std::span<const ToolSpec> tool_table() {
    static const std::vector<ToolSpec> table = build_table();
    return table;
}

const ToolSpec* find_tool_spec(catalogue::CatalogCommand command) {
    for (const ToolSpec& tool : tool_table()) {
        if (tool.command == command) {
            return &tool;
        }
    }
    return nullptr;
}

const ModeToolLists& mode_tool_lists() {
    static const ModeToolLists lists = build_mode_lists(false);
    return lists;
}

const ModeToolLists& mode_secondary_tool_lists() {
    static const ModeToolLists lists = build_mode_lists(true);
    return lists;
}

std::string_view tool_bar_control_label_id(std::uint8_t code, std::uint8_t value) {
    static constexpr std::array<std::string_view, 33> labels{
        "tool-bar-variant",       "tool-bar-color",        "tool-bar-fill",
        "tool-bar-width",         "tool-bar-opacity",      "tool-bar-font",
        "tool-bar-text-size",     "tool-bar-stamp-text",   "tool-bar-stamp-fields",
        "tool-bar-stamp-frame",   "tool-bar-stamp-image",  "tool-bar-stamp-save",
        "tool-bar-redact-fill",   "tool-bar-redact-overlay", "tool-bar-to-comment",
        "measure-kind",           "measure-scale",         "tool-bar-image-rotate",
        "tool-bar-image-crop",    "",                      "tool-insert-image-entry",
        "image-replace",          "image-order",           "image-opacity",
        "image-extract",          "links-target",          "links-detect",
        "links-delete",           "replace-find-label",    "replace-with-label",
        "replace-match-case",     "replace-whole-word",    ""};
    static constexpr std::array<std::string_view, 6> crop{
        "crop-top", "crop-bottom", "crop-left", "crop-right", "tool-bar-crop-scope", "crop-reset-short"};
    static constexpr std::array<std::string_view, 10> format{
        "format-bar-font",      "format-bar-size",  "format-bar-bold",   "format-bar-italic",
        "format-bar-underline", "format-bar-color", "format-bar-align",  "edit-line-spacing",
        "edit-list",            "format-bar-more"};
    if (code == 19) {
        return value < crop.size() ? crop[value] : std::string_view{};
    }
    if (code == 32) {
        return value < format.size() ? format[value] : std::string_view{};
    }
    return code < labels.size() ? labels[code] : std::string_view{};
}

} // namespace quorvane::app::tool_spec
