// The page-tree check that runs before the first page-structure edit of an
// open document. The engine edits pages in place (insertion, deletion,
// moving, rotation), which goes wrong on irregular trees: pages that inherit
// /Resources or /MediaBox from a node they are moved away from, pages that
// share one /Annots array, trees the engine reads differently from the object
// layer. Such a tree is rewritten first (every page directly under one /Pages
// node, or one /Annots array per page) and installed only when the engine
// shows exactly the same pages as before. The check runs once per handle.
#pragma once

#include "core/src/document/open_document.hpp"
#include "core/src/engine/engine_document.hpp"
#include "core/src/engine/page_queries.hpp"
#include "core/src/error/core_error.hpp"
#include "core/src/object_io/page_tree.hpp"

#include <cstdint>
#include <expected>
#include <vector>

namespace quorvane::core::document::page_caches {

// Returns at once when `page_tree_checked` is set. Otherwise reads the page
// tree at object level and, when it is irregular or pages share /Annots,
// rewrites and reloads the file, installing it only when the engine reports
// the same page sizes as before. Success sets `page_tree_checked`; on failure
// the handle is unchanged. An encrypted document the object layer cannot read
// passes with a warning when the engine reads every page size. The caller
// holds the engine lock.
[[nodiscard]] std::expected<void, error::CoreError>
verify_page_tree_before_edit(OpenDocument& document);

// Whether a reading of the page tree lets the engine edit pages in place as
// they are: exactly n pages, each resolved to an object, a consistent tree
// (no /Parent on the root), no page inheriting an attribute and no /Annots
// array shared between pages. Anything else is rewritten before the first
// page-structure edit; a check made ahead of that edit uses this same test,
// so that its answer never skips a rewrite the edit needs.
[[nodiscard]] bool page_tree_ready_for_edit(const object_io::PageTreeReading& reading, std::uint64_t n);

// The engine's security-handler revision of the document, -1 when it is not
// encrypted. The caller holds the engine lock.
[[nodiscard]] int security_handler_revision(const engine::LoadedPdfiumDocument& document);

// The sizes of pages 0 … n−1 as the engine reports them: DamagedStructure
// "nombre de pages inattendu" when the engine's count is not n, EngineFailure
// for a page it cannot measure. The caller holds the engine lock.
[[nodiscard]] std::expected<std::vector<engine::PageSize>, error::CoreError>
engine_page_sizes(const engine::LoadedPdfiumDocument& document, std::uint64_t n);

// The first n readable page records of a reading, missing pages skipped, or
// DamagedStructure "arbre des pages illisible ({} pages retrouvées sur {})"
// (found among the first n, then n) when fewer than n of the first n are
// readable.
[[nodiscard]] std::expected<std::vector<object_io::PageRecord>, error::CoreError>
select_first_pages(const object_io::PageTreeReading& reading, std::uint64_t n);

} // namespace quorvane::core::document::page_caches
