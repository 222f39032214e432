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
struct OpenDocument;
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
    // The pages the change names; their undo entry marks them.
    std::vector<std::uint64_t> pages{};
    DocumentOperation operation{};
    // What the change does to the pages when it stands.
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

} // namespace quorvane::app::app
