// The one frame every change of the active document runs in: the document
// must allow the change, a change asked while background work holds the
// document waits in the tab's queue and runs later as if asked then, the
// state from before the change becomes an undo entry, a change the engine
// gives up half-way is rolled back, the tab's cached data follow what the
// change did to the pages, and failures are shown as error reports.
#pragma once

#include "app/src/document_actions/changed_pages.hpp"
#include "core/src/error/core_error.hpp"

#include <cstdint>
#include <expected>
#include <functional>
#include <string_view>
#include <vector>

namespace quorvane::core::document {
class OpenDocument;
}

namespace quorvane::core::forms {
struct FormFieldInfo;
}

namespace quorvane::app::app {

struct App;

using DocumentOperation =
    std::function<std::expected<void, core::error::CoreError>(core::document::OpenDocument&)>;

// The right a change needs of the document.
enum class NeededRight : std::uint8_t {
    None,
    Modify,            // crops, text and object edits
    AssembleOrModify,  // page structure: either right will do
};

struct DocumentChange {
    std::string_view label;    // the history label, an "action-" message id
    std::string_view error_id; // the title of its error report
    DocumentOperation operation{};
    // What the change does to the pages when it stands; its undo entry maps
    // the pages through it.
    document_actions::ChangedPages changed = document_actions::WholeDocument{};
    NeededRight right = NeededRight::AssembleOrModify;
    // Runs once the right is known, before anything else; false stops.
    std::function<bool(App&)> precheck{};
};

enum class ChangeOutcome {
    Stopped,   // no document, no right, abandoned, or the snapshot failed
    Deferred,  // queued on the tab until its document is free
    Unchanged, // the engine wrote nothing
    Failed,    // the engine failed and the document is as it was
    Changed,   // an undo entry was pushed
};

// Runs `change` on the active tab's document. `again` repeats the whole
// request later (it is what a deferred change queues).
ChangeOutcome run_document_change(App& app, DocumentChange change, const std::function<void(App&)>& again);

// Shows the error report of a failed change titled `error_id`.
void report_change_error(App& app, std::string_view error_id, const core::error::CoreError& error);

// After a form change to a signed document, tells once per tab and kind
// what the change did to the signature: kept (changes appended after it),
// broken (saving over the file invalidates it; with undo and a copy button)
// or already broken before. `was_signed` and `was_not_broken` describe the
// signature state read before the change. Never stops the change.
void confirm_change_to_signed_document(App& app, bool was_signed, bool was_not_broken);

// The pages, ascending and each once, of the widgets of the field named
// `name` (compared byte for byte).
std::vector<std::uint64_t> field_widget_pages(const std::vector<core::forms::FormFieldInfo>& fields, std::string_view name);

} // namespace quorvane::app::app
