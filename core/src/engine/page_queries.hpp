// The simplest questions about an open document, asked every frame by the
// page view and by every job that walks the pages: how many pages, how large
// a page is in points (with its /UserUnit), and what it looks like. Each is
// one short hold of the engine lock. They take the engine-level part of the
// open document; what they need of the modules above the engine (the
// form-layer decision, the renderer, the object-level page tree) comes
// through the document's services.
#pragma once

#include "core/src/engine/engine_document.hpp"
#include "core/src/engine/open_document_core.hpp"
#include "core/src/engine/rendered_region.hpp"
#include "core/src/error/core_error.hpp"
#include "core/src/pdf/document.hpp"
#include "core/src/pdf/object_id.hpp"

#include <cstddef>
#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <vector>

namespace quorvane::core::engine {

// Width then height, in points multiplied by the page's /UserUnit.
struct PageSize {
    float width = 0;
    float height = 0;
    friend bool operator==(const PageSize&, const PageSize&) = default;
};

// The engine's page count of the document (a negative answer counts as 0).
// Takes the engine lock itself.
std::uint64_t document_page_count(const OpenDocumentCore& document);

// The size of page `page_index` (0-based): PageOutOfRange with the index and
// the count when there is no such page, EngineFailure when the engine cannot
// tell. Negative sizes count as positive. When the document may use
// /UserUnit, the page's unit multiplies both sides. Takes the engine lock.
std::expected<PageSize, error::CoreError>
page_size_points(const OpenDocumentCore& document, std::uint64_t page_index);

// The /UserUnit of page `page_index`: 1.0 unless the document may use it.
// The caller holds the engine lock or may take it.
float page_user_unit(const OpenDocumentCore& document, std::uint64_t page_index);

// The /UserUnit of every page: the engine document is written to bytes and,
// only when they contain "/UserUnit", loaded at object level with the
// document's password and its page tree read. Every failure gives 1.0 for
// every page (an unreadable document logs "/UserUnit illisible, unité par
// défaut : {}"). The caller holds the engine lock.
std::vector<float> page_user_units_table(const OpenDocumentCore& document);

// n values: for each position below the number of records whose record is a
// page (not a missing page), that page's /UserUnit when it is a finite number
// above 0 (a reference is followed), else 1.0; 1.0 for every other position.
std::vector<float> page_user_units_from_tree(
    std::span<const std::optional<pdf::ObjectId>> pages,
    const pdf::Document& document,
    std::size_t n);

// True when every page of a loaded engine document reports a size (a count of
// 0 or less gives true); stops at the first page that does not. The caller
// holds the engine lock.
bool engine_accepts_document(const LoadedPdfiumDocument& document);

// Page `page_index` rendered `width` pixels wide (0 counts as 1), red, green,
// blue, alpha, with the form layer when the document draws it. Takes the
// engine lock (after the form-layer question, which may take it itself).
std::expected<RenderedRegion, error::CoreError>
render_page_bitmap(const OpenDocumentCore& document, std::uint64_t page_index, std::uint32_t width);

} // namespace quorvane::core::engine
