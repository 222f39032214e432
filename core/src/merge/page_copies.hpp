// Copies of pages carried from one open document into another: the listed
// pages of a document taken out into a standalone document of their own, and
// such a document's pages put into an open document at a page position. The
// pages are copied with everything they reach (contents, resources,
// annotations); the source document is only read.
#pragma once

#include "core/src/document/open_document.hpp"
#include "core/src/error/core_error.hpp"

#include <cstdint>
#include <expected>
#include <span>
#include <string>
#include <vector>

namespace quorvane::core::merge {

// A standalone document holding copies of pages, as file bytes.
struct ExtractedPages {
    std::vector<std::uint8_t> bytes{};
    std::uint64_t page_count = 0;
};

// The listed pages of `source`, in list order (a page listed twice is copied
// twice), as a new document written by the engine. PageOutOfRange for an
// index at or past the count, InvalidParameter for an empty list,
// EngineFailure when the engine refuses the copy or the write. Takes the
// engine lock; `source` is left as it was.
[[nodiscard]] std::expected<ExtractedPages, error::CoreError>
extract_pages_document(const document::OpenDocument& source, std::span<const std::uint64_t> pages);

// Inserts every page of `pages` into `target` so that the first gets `index`
// (the page count appends), checking the page tree first, keeping the page
// caches and page labels in step, forgetting what was known of the form
// (the pages' fields join it) and recording the change on the handle.
// PageOutOfRange past the count; EngineFailure when the engine cannot read
// the pages or refuses to insert them (the target is then unchanged).
[[nodiscard]] std::expected<void, error::CoreError>
insert_document_pages(document::OpenDocument& target, const ExtractedPages& pages, std::uint64_t index);

// What a duplication made: the indices of the new pages, ascending, and the
// form fields given new names whose scripts could not follow them.
struct DuplicatedPages {
    std::vector<std::uint64_t> new_pages{};
    std::vector<std::string> renamed_fields{};
};

// Copies the listed pages (any order, repetitions ignored) within `document`:
// the copies of each run of consecutive listed pages follow that run, in its
// order. The copies are made by the engine as in extract_pages_document and
// put in as insert_document_pages does, one run after the other from the
// last; the engine keeps the copied fields' names, so none is renamed.
// PageOutOfRange for an index at or past the count, InvalidParameter for an
// empty list; on a failure part way the runs already copied stay (the caller
// rolls the document back).
[[nodiscard]] std::expected<DuplicatedPages, error::CoreError>
duplicate_document_pages(document::OpenDocument& document, std::span<const std::uint64_t> pages);

} // namespace quorvane::core::merge
