// The open document of a tab as its workers hold it: shared, read only.
// A worker keeps its share for as long as it reads, so a tab that closes or
// installs a new document never pulls the document from under it.
#pragma once

#include "core/src/document/open_document.hpp"

#include <memory>

namespace quorvane::app::jobs {

using DocumentHandle = std::shared_ptr<const core::document::OpenDocument>;

// A share of the document for a background thread.
// Reduced; left out:
// - a handle of its own (engine document, file identity, password) that
//   outlives a document installed in the tab: the share is the tab's handle.
[[nodiscard]] inline DocumentHandle share_document_for_background(const DocumentHandle& document) {
    return document;
}

} // namespace quorvane::app::jobs
