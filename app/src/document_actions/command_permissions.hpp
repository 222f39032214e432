// Whether a restricted document's permissions let a catalogue command read
// or change it, and which restriction to name when they do not. Pure: the
// document's flags are read, nothing changes.
#pragma once

#include "app/src/catalogue/catalog_command.hpp"
#include "app/src/document_actions/unavailable_reason.hpp"

#include <optional>

namespace quorvane::core::document {
struct DocumentPermissions;
}

namespace quorvane::app::app::tabs {
struct Tab;
}

namespace quorvane::app::document_actions {

// The commands that turn, remove, copy or add pages: they need the right to
// assemble the document or to modify it.
[[nodiscard]] bool rearranges_pages(catalogue::CatalogKind kind);

// None when `permissions` allow the command, else the restricted reason:
// copy, modify, annotate, fill, form fields or assemble (never print: the
// print panel itself tells what a restricted print may do).
[[nodiscard]] std::optional<UnavailableReason> permission_reason(
    const core::document::DocumentPermissions& permissions, catalogue::CatalogCommand command);

// The same for the tab's open document; every command is allowed without one.
[[nodiscard]] std::optional<UnavailableReason> catalog_command_permission_reason(
    const app::tabs::Tab& tab, catalogue::CatalogCommand command);

} // namespace quorvane::app::document_actions
