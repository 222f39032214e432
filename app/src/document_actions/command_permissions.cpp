#include "app/src/document_actions/command_permissions.hpp"

#include "app/src/app/tabs/tab.hpp"
#include "core/src/document/permissions.hpp"

namespace quorvane::app::document_actions {

namespace {

using catalogue::AnnotateToolKind;
using catalogue::CatalogKind;
using catalogue::FileToolKind;
using catalogue::FormToolKind;
using catalogue::ObjectCommand;
using catalogue::PageToolKind;
using Reason = UnavailableReason;

// What a command needs of the document's permissions.
enum class Need : std::uint8_t {
    Nothing,
    Copy,
    CopyAndModify,
    Modify,
    Annotate,
    FillOrAnnotate,
    ModifyAndAnnotate,
    AssembleOrModify,
};

Need object_need(ObjectCommand sub) {
    switch (sub) {
    case ObjectCommand::SelectAll:
        return Need::Nothing;
    case ObjectCommand::Copy:
        return Need::Copy;
    case ObjectCommand::Cut:
        return Need::CopyAndModify;
    default:
        return Need::Modify;
    }
}

Need page_tool_need(PageToolKind tool) {
    switch (tool) {
    case PageToolKind::Delete:
        return Need::AssembleOrModify;
    case PageToolKind::Crop:
        return Need::Modify;
    case PageToolKind::Extract:
        return Need::Copy;
    }
    return Need::Nothing;
}

Need file_tool_need(FileToolKind tool) {
    switch (tool) {
    case FileToolKind::Document:
    case FileToolKind::Protect:
    case FileToolKind::Print:
    case FileToolKind::Reduce:
    case FileToolKind::Accessibility:
        return Need::Nothing;
    case FileToolKind::Export:
    case FileToolKind::Convert:
        return Need::Copy;
    case FileToolKind::Sign:
        return Need::FillOrAnnotate;
    case FileToolKind::Links:
    case FileToolKind::Decorate:
    case FileToolKind::PageLabels:
    case FileToolKind::Sanitize:
    case FileToolKind::Ocr:
        return Need::Modify;
    }
    return Need::Nothing;
}

Need form_tool_need(FormToolKind tool) {
    switch (tool) {
    case FormToolKind::BlankCopy:
    case FormToolKind::Export:
    case FormToolKind::Merge:
        return Need::Nothing;
    case FormToolKind::Import:
    case FormToolKind::Clear:
    case FormToolKind::Regenerate:
        return Need::FillOrAnnotate;
    case FormToolKind::Design:
    case FormToolKind::Flatten:
    case FormToolKind::Recognize:
        return Need::ModifyAndAnnotate;
    }
    return Need::Nothing;
}

Need command_need(catalogue::CatalogCommand command) {
    if (rearranges_pages(catalogue::kind_of(command))) {
        return Need::AssembleOrModify;
    }
    switch (catalogue::kind_of(command)) {
    case CatalogKind::Copy:
    case CatalogKind::Extract:
        return Need::Copy;
    case CatalogKind::EditText:
    case CatalogKind::AddText:
    case CatalogKind::EditImage:
    case CatalogKind::InsertImage:
    case CatalogKind::FindReplace:
    case CatalogKind::RedactApply:
    case CatalogKind::FlattenAnnotations:
    case CatalogKind::Bates:
        return Need::Modify;
    case CatalogKind::RedactSearch:
        return Need::Annotate;
    case CatalogKind::ResetForm:
    case CatalogKind::SignCertified:
        return Need::FillOrAnnotate;
    case CatalogKind::Objects:
        return object_need(static_cast<ObjectCommand>(command.kind));
    case CatalogKind::PageTool:
        return page_tool_need(static_cast<PageToolKind>(command.argument));
    case CatalogKind::File:
        return file_tool_need(static_cast<FileToolKind>(command.argument));
    case CatalogKind::Form:
        return form_tool_need(static_cast<FormToolKind>(command.argument));
    case CatalogKind::Annotate:
        return command.argument == static_cast<std::uint8_t>(AnnotateToolKind::Select) ? Need::Nothing
                                                                                        : Need::Annotate;
    default:
        return Need::Nothing;
    }
}

} // namespace

bool rearranges_pages(catalogue::CatalogKind kind) {
    switch (kind) {
    case CatalogKind::RotateRight:
    case CatalogKind::RotateLeft:
    case CatalogKind::Delete:
    case CatalogKind::Duplicate:
    case CatalogKind::InsertBlank:
    case CatalogKind::InsertPdf:
        return true;
    default:
        return false;
    }
}

std::optional<UnavailableReason> permission_reason(
    const core::document::DocumentPermissions& allowed, catalogue::CatalogCommand command) {
    switch (command_need(command)) {
    case Need::Nothing:
        return std::nullopt;
    case Need::Copy:
        return allowed.copy ? std::nullopt : std::optional(Reason::RestrictedCopy);
    case Need::CopyAndModify:
        if (!allowed.modify) {
            return Reason::RestrictedModify;
        }
        return allowed.copy ? std::nullopt : std::optional(Reason::RestrictedCopy);
    case Need::Modify:
        return allowed.modify ? std::nullopt : std::optional(Reason::RestrictedModify);
    case Need::Annotate:
        return allowed.annotate ? std::nullopt : std::optional(Reason::RestrictedAnnotate);
    case Need::FillOrAnnotate:
        return allowed.fill_forms || allowed.annotate ? std::nullopt : std::optional(Reason::RestrictedFill);
    case Need::ModifyAndAnnotate:
        return allowed.modify && allowed.annotate ? std::nullopt : std::optional(Reason::RestrictedFields);
    case Need::AssembleOrModify:
        return allowed.assemble || allowed.modify ? std::nullopt : std::optional(Reason::RestrictedAssemble);
    }
    return std::nullopt;
}

std::optional<UnavailableReason> catalog_command_permission_reason(
    const app::tabs::Tab& tab, catalogue::CatalogCommand command) {
    if (!tab.document) {
        return std::nullopt;
    }
    return permission_reason(tab.document->permissions, command);
}

} // namespace quorvane::app::document_actions
