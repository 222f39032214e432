#include "app/src/document_actions/command_availability.hpp"

#include "app/src/app/app_state.hpp"
#include "app/src/app/app_update.hpp"
#include "app/src/document_area/document_area.hpp"
#include "core/src/engine/page_queries.hpp"

namespace quorvane::app::document_actions {

namespace {

using catalogue::CatalogKind;
using Reason = UnavailableReason;

// The commands that act on the window or its screens, not on a document.
bool needs_no_document(CatalogKind kind) {
    switch (kind) {
    case CatalogKind::Pointer:
    case CatalogKind::Fullscreen:
    case CatalogKind::DarkPagesSetting:
    case CatalogKind::Combine:
    case CatalogKind::Compare:
    case CatalogKind::Convert:
    case CatalogKind::ShowPanel:
    case CatalogKind::AllTools:
    case CatalogKind::AdminSettings:
        return true;
    default:
        return false;
    }
}

// The commands that rearrange the document's pages.
bool changes_pages(CatalogKind kind) {
    switch (kind) {
    case CatalogKind::RotateRight:
    case CatalogKind::RotateLeft:
    case CatalogKind::Delete:
    case CatalogKind::Duplicate:
    case CatalogKind::InsertBlank:
    case CatalogKind::InsertPdf:
    case CatalogKind::Extract:
        return true;
    default:
        return false;
    }
}

// The commands that change the document's content.
bool changes_content(CatalogKind kind) {
    switch (kind) {
    case CatalogKind::EditText:
    case CatalogKind::AddText:
    case CatalogKind::EditImage:
    case CatalogKind::InsertImage:
    case CatalogKind::FindReplace:
    case CatalogKind::Objects:
    case CatalogKind::Bates:
        return true;
    default:
        return false;
    }
}

} // namespace

std::optional<UnavailableReason> check_command_available(
    const app::App& app, catalogue::CatalogCommand command, CommandOrigin /*origin*/) {
    if (!app::main_window_has_input(app)) {
        return Reason::QuestionOpen;
    }
    if (!catalogue::is_valid_command(command)) {
        return Reason::Gone;
    }
    const CatalogKind kind = catalogue::kind_of(command);
    if (needs_no_document(kind)) {
        return std::nullopt;
    }
    const app::tabs::Tab& tab = *app.active_tab;
    if (!tab.document) {
        return Reason::NoDocument;
    }
    const core::document::DocumentPermissions& allowed = tab.document->permissions;
    const std::uint64_t pages = core::engine::document_page_count(*tab.document);
    if (changes_pages(kind)) {
        if (pages == 0) {
            return Reason::NoPages;
        }
        if (!allowed.assemble) {
            return Reason::RestrictedAssemble;
        }
        return tab.save_job ? std::optional(Reason::Saving) : std::nullopt;
    }
    if (changes_content(kind)) {
        if (!allowed.modify) {
            return Reason::RestrictedModify;
        }
        if (kind == CatalogKind::Objects) {
            // The edit mode's object selection is not kept by this version:
            // no object is ever selected.
            return Reason::NoObjectSelected;
        }
        return tab.save_job ? std::optional(Reason::Saving) : std::nullopt;
    }
    switch (kind) {
    case CatalogKind::Copy:
        if (!allowed.copy) {
            return Reason::RestrictedCopy;
        }
        return tab.text_selection.selection ? std::nullopt : std::optional(Reason::NothingSelected);
    case CatalogKind::Annotate:
        if (command.argument != static_cast<std::uint8_t>(catalogue::AnnotateToolKind::Select) &&
            !allowed.annotate) {
            return Reason::RestrictedAnnotate;
        }
        return std::nullopt;
    case CatalogKind::FlattenAnnotations:
    case CatalogKind::RedactApply:
        return allowed.modify ? std::nullopt : std::optional(Reason::RestrictedModify);
    case CatalogKind::ZoomIn:
        return tab.zoom >= document_area::max_zoom ? std::optional(Reason::LargestScale) : std::nullopt;
    case CatalogKind::ZoomOut:
        return tab.zoom <= document_area::min_zoom ? std::optional(Reason::SmallestScale) : std::nullopt;
    case CatalogKind::ResetViewRotation:
        return tab.view_rotation == 0 ? std::optional(Reason::NotRotated) : std::nullopt;
    default:
        return std::nullopt;
    }
}

} // namespace quorvane::app::document_actions
