#include "app/src/catalogue/catalog_command.hpp"

#include "app/src/annotate/slug.hpp"
#include "app/src/i18n/translate.hpp"

#include <fmt/format.h>

#include <span>

namespace quorvane::app::catalogue {

namespace {

constexpr std::array<std::string_view, catalog_kind_count> kind_names{
    "Pointer",
    "Copy",
    "RotateRight",
    "RotateLeft",
    "Delete",
    "Duplicate",
    "InsertBlank",
    "InsertPdf",
    "PageTool",
    "Extract",
    "ToggleFieldHighlight",
    "ToggleFieldNames",
    "PreviousField",
    "NextField",
    "ResetForm",
    "ZoomIn",
    "ZoomOut",
    "ActualSize",
    "FitWidth",
    "FitPage",
    "Fullscreen",
    "ReadingMode",
    "View",
    "RotateView",
    "ResetViewRotation",
    "DarkPagesSetting",
    "EditText",
    "AddText",
    "EditImage",
    "InsertImage",
    "FindReplace",
    "Annotate",
    "File",
    "Form",
    "AddBookmark",
    "Combine",
    "Objects",
    "RedactSearch",
    "RedactApply",
    "Compare",
    "Convert",
    "SignReceived",
    "SignCertified",
    "FlattenAnnotations",
    "ShowPanel",
    "AllTools",
    "AdminSettings",
    "Bates",
};

// The identifiers of the kinds without a payload (empty for the others).
constexpr std::array<std::string_view, catalog_kind_count> plain_ids{
    "",
    "cmd.edit.copy",
    "cmd.pages.rotate-right",
    "cmd.pages.rotate-left",
    "cmd.pages.delete",
    "cmd.pages.duplicate",
    "cmd.pages.insert-blank",
    "cmd.pages.insert-pdf",
    "",
    "cmd.pages.extract",
    "cmd.form.highlight-fields",
    "cmd.form.field-names",
    "cmd.form.previous-field",
    "cmd.form.next-field",
    "cmd.form.reset",
    "cmd.view.zoom-in",
    "cmd.view.zoom-out",
    "cmd.view.actual-size",
    "cmd.view.fit-width",
    "cmd.view.fit-page",
    "cmd.view.fullscreen",
    "cmd.view.reading-mode",
    "",
    "",
    "cmd.view.reset-rotation",
    "cmd.view.dark-pages",
    "tool.edit-text",
    "tool.add-text",
    "tool.edit-text",
    "tool.insert-image",
    "cmd.edit.find-replace",
    "",
    "",
    "",
    "cmd.tools.add-bookmark",
    "cmd.tools.combine",
    "",
    "cmd.redact.search",
    "cmd.redact.apply",
    "cmd.tools.compare",
    "cmd.tools.convert",
    "cmd.tools.sign-received",
    "cmd.tools.sign-certified",
    "cmd.tools.flatten-annotations",
    "",
    "cmd.tools.all-tools",
    "cmd.app.admin-settings",
    "cmd.file.bates",
};

constexpr std::array<std::string_view, 2> pointer_names{"Select", "Hand"};
constexpr std::array<std::string_view, 3> page_tool_names{"Delete", "Crop", "Extract"};
constexpr std::array<std::string_view, 3> view_names{"Continuous", "SinglePage", "TwoPages"};
constexpr std::array<std::string_view, 2> rotate_names{"false", "true"};
constexpr std::array<std::string_view, 15> annotate_names{
    "Select",
    "Highlight",
    "Underline",
    "StrikeOut",
    "Note",
    "FreeText",
    "Callout",
    "Rectangle",
    "Ellipse",
    "Line",
    "Arrow",
    "Ink",
    "Stamp",
    "Redact",
    "Measure"};
constexpr std::array<std::string_view, 13> file_names{
    "Document",
    "Protect",
    "Sign",
    "Export",
    "Print",
    "Reduce",
    "Convert",
    "Links",
    "Decorate",
    "PageLabels",
    "Sanitize",
    "Ocr",
    "Accessibility"};
constexpr std::array<std::string_view, 9> form_names{
    "Design",
    "BlankCopy",
    "Export",
    "Import",
    "Clear",
    "Merge",
    "Flatten",
    "Regenerate",
    "Recognize"};
constexpr std::array<std::string_view, object_command_count> object_names{
    "Cut",
    "Copy",
    "Paste",
    "Duplicate",
    "Delete",
    "SelectAll",
    "Align",
    "Distribute",
    "SameSize",
    "Front",
    "Back",
    "Split",
    "Merge"};
constexpr std::array<std::string_view, 6> alignment_names{
    "Left", "Center", "Right", "Top", "Middle", "Bottom"};
constexpr std::array<std::string_view, 2> axis_names{"Horizontal", "Vertical"};
constexpr std::array<std::string_view, 3> same_size_names{"Width", "Height", "Both"};
constexpr std::array<std::string_view, 9> panel_names{
    "Thumbnails",
    "Bookmarks",
    "SearchResults",
    "Replace",
    "Comments",
    "Signatures",
    "Attachments",
    "Layers",
    "Accessibility"};
constexpr std::array<std::string_view, 9> panel_ids{
    "panel.thumbnails",
    "panel.bookmarks",
    "panel.results",
    "panel.replace",
    "panel.comments",
    "panel.signatures",
    "panel.attachments",
    "panel.layers",
    "panel.accessibility"};

// The names of the payload of `kind`; empty for the kinds without one.
std::span<const std::string_view> payload_names(CatalogKind kind) {
    switch (kind) {
    case CatalogKind::Pointer:
        return pointer_names;
    case CatalogKind::PageTool:
        return page_tool_names;
    case CatalogKind::View:
        return view_names;
    case CatalogKind::RotateView:
        return rotate_names;
    case CatalogKind::Annotate:
        return annotate_names;
    case CatalogKind::File:
        return file_names;
    case CatalogKind::Form:
        return form_names;
    case CatalogKind::ShowPanel:
        return panel_names;
    default:
        return {};
    }
}

// The payload names of an object command (Align, Distribute, SameSize).
std::span<const std::string_view> object_payload_names(std::uint8_t sub) {
    switch (static_cast<ObjectCommand>(sub)) {
    case ObjectCommand::Align:
        return alignment_names;
    case ObjectCommand::Distribute:
        return axis_names;
    case ObjectCommand::SameSize:
        return same_size_names;
    default:
        return {};
    }
}

// The textual form of an object command: "Cut", "Align(Left)".
std::string object_text(CatalogCommand command) {
    const auto names = object_payload_names(command.kind);
    if (names.empty()) {
        return std::string(object_names[command.kind]);
    }
    return fmt::format("{}({})", object_names[command.kind], names[command.argument]);
}

} // namespace

bool is_valid_command(CatalogCommand command) {
    if (command.kind < first_kind_tag) {
        const auto names = object_payload_names(command.kind);
        return names.empty() ? command.argument == 0 : command.argument < names.size();
    }
    if (command.kind >= first_kind_tag + catalog_kind_count ||
        kind_of(command) == CatalogKind::Objects) {
        return false;
    }
    const auto names = payload_names(kind_of(command));
    return names.empty() ? command.argument == 0 : command.argument < names.size();
}

std::string fmt_catalog_command(CatalogCommand command) {
    if (!is_valid_command(command)) {
        return fmt::format("Invalid({}, {})", command.kind, command.argument);
    }
    const auto kind = kind_of(command);
    const std::string_view name = kind_names[static_cast<std::size_t>(kind)];
    if (kind == CatalogKind::Objects) {
        return fmt::format("{}({})", name, object_text(command));
    }
    const auto names = payload_names(kind);
    if (names.empty()) {
        return std::string(name);
    }
    return fmt::format("{}({})", name, names[command.argument]);
}

std::string command_automation_id(CatalogCommand command) {
    if (!is_valid_command(command)) {
        return "cmd.invalid";
    }
    const auto kind = kind_of(command);
    if (kind == CatalogKind::Objects) {
        return "cmd.objects." + annotate::kebab_case_slug(object_text(command));
    }
    if (const std::string_view plain = plain_ids[static_cast<std::size_t>(kind)]; !plain.empty()) {
        return std::string(plain);
    }
    const std::string slug = annotate::kebab_case_slug(payload_names(kind)[command.argument]);
    switch (kind) {
    case CatalogKind::Pointer:
    case CatalogKind::Annotate:
        return "tool." + slug;
    case CatalogKind::PageTool:
        return "tool.pages." + slug;
    case CatalogKind::View:
        return "cmd.view." + slug;
    case CatalogKind::RotateView:
        return command.argument != 0 ? "cmd.view.rotate-right" : "cmd.view.rotate-left";
    case CatalogKind::File:
        return "cmd.file." + slug;
    case CatalogKind::Form:
        return "cmd.form." + slug;
    case CatalogKind::ShowPanel:
        return std::string(panel_ids[command.argument]);
    default:
        return "cmd.invalid";
    }
}

std::string object_align_label_id(ObjectAlignment alignment) {
    static constexpr std::array<std::string_view, 6> ids{
        "objects-align-left",
        "objects-align-center",
        "objects-align-right",
        "objects-align-top",
        "objects-align-middle",
        "objects-align-bottom"};
    return std::string(i18n::tr(ids[static_cast<std::size_t>(alignment) % ids.size()]));
}

} // namespace quorvane::app::catalogue
