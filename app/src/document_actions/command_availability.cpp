#include "app/src/document_actions/command_availability.hpp"

#include "app/src/app/app_state.hpp"
#include "app/src/app/app_update.hpp"
#include "app/src/document_actions/command_permissions.hpp"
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

// The commands that work on the document's pages.
bool changes_pages(CatalogKind kind) {
    return rearranges_pages(kind) || kind == CatalogKind::Extract;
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

// The form's fields were read for this very document and there are none.
bool document_known_without_fields(const app::tabs::Tab& tab) {
    const auto& design = tab.form_design;
    return tab.document && design.fields_serial == tab.document->serial && design.fields.empty();
}

// The form tools: those that read or rewrite the fields need fields, those
// that make fields need pages; the ones that write wait for a save.
std::optional<UnavailableReason> form_tool_reason(const app::tabs::Tab& tab, catalogue::FormToolKind tool) {
    using catalogue::FormToolKind;
    const bool writes = tool == FormToolKind::Flatten || tool == FormToolKind::Regenerate ||
                        tool == FormToolKind::Design || tool == FormToolKind::Recognize;
    switch (tool) {
    case FormToolKind::BlankCopy:
    case FormToolKind::Export:
    case FormToolKind::Flatten:
    case FormToolKind::Regenerate:
        if (document_known_without_fields(tab)) {
            return Reason::NoFields;
        }
        break;
    case FormToolKind::Design:
    case FormToolKind::Recognize:
        if (core::engine::document_page_count(*tab.document) == 0) {
            return Reason::NoPages;
        }
        break;
    default:
        break;
    }
    if (writes && tab.save_job) {
        return Reason::Saving;
    }
    return catalog_command_permission_reason(tab, catalogue::command(catalogue::CatalogKind::Form, tool));
}

} // namespace

bool usable_over_full_window_screen(catalogue::CatalogCommand command) {
    switch (catalogue::kind_of(command)) {
    case CatalogKind::ToggleFieldNames:
    case CatalogKind::Fullscreen:
    case CatalogKind::DarkPagesSetting:
    case CatalogKind::Combine:
    case CatalogKind::Compare:
    case CatalogKind::Convert:
    case CatalogKind::SignReceived:
    case CatalogKind::AllTools:
    case CatalogKind::AdminSettings:
        return true;
    default:
        return false;
    }
}

std::optional<UnavailableReason> check_command_available(
    const app::App& app, catalogue::CatalogCommand command, CommandOrigin origin) {
    if (origin != CommandOrigin::Display && !app::main_window_has_input(app)) {
        return Reason::QuestionOpen;
    }
    if (app.active_tab->document && app.full_window_screen != 0 && !usable_over_full_window_screen(command)) {
        return Reason::OnScreen;
    }
    const auto reason = action_unavailable_reason(app, command);
    if (!reason && origin == CommandOrigin::Display &&
        catalogue::kind_of(command) == CatalogKind::ToggleFieldHighlight &&
        document_known_without_fields(*app.active_tab)) {
        return Reason::DocumentWithoutFields;
    }
    return reason;
}

std::optional<UnavailableReason> action_unavailable_reason(
    const app::App& app, catalogue::CatalogCommand command) {
    // A signature being placed on the page holds the tools until it lands.
    if (app.signature_placement_state != 0) {
        return Reason::OnScreen;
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
    if (changes_pages(kind) && core::engine::document_page_count(*tab.document) == 0) {
        return Reason::NoPages;
    }
    if (kind == CatalogKind::Form) {
        return form_tool_reason(tab, static_cast<catalogue::FormToolKind>(command.argument));
    }
    if (auto restricted = catalog_command_permission_reason(tab, command)) {
        return restricted;
    }
    if (changes_pages(kind)) {
        return tab.save_job ? std::optional(Reason::Saving) : std::nullopt;
    }
    if (changes_content(kind)) {
        if (kind == CatalogKind::Objects) {
            // The edit mode's object selection is not kept by this version:
            // no object is ever selected.
            return Reason::NoObjectSelected;
        }
        return tab.save_job ? std::optional(Reason::Saving) : std::nullopt;
    }
    switch (kind) {
    case CatalogKind::Copy:
        return tab.text_selection.selection ? std::nullopt : std::optional(Reason::NothingSelected);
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

std::string tool_automation_key(catalogue::CatalogCommand command) {
    if (catalogue::kind_of(command) == CatalogKind::EditImage) {
        return "opt.edit-image";
    }
    const std::string id = catalogue::command_automation_id(command);
    const std::size_t first = id.find('.');
    if (first == std::string::npos) {
        return "opt." + id;
    }
    if (id.compare(0, first, "tool") == 0) {
        return "opt." + id.substr(first + 1);
    }
    const std::size_t second = id.find('.', first + 1);
    return "opt." + id.substr((second == std::string::npos ? first : second) + 1);
}

} // namespace quorvane::app::document_actions
