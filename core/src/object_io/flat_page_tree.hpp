// The object-level half of the engine's load with repairs: when the engine
// loads a file yet cannot read some of its pages, the document's bytes are
// rewritten here with one flat /Pages node, for the engine to load again.
// Lives above the engine because it reads and writes the object-level world,
// which itself stands on the engine.
#pragma once

#include "core/src/engine/engine_document.hpp"
#include "core/src/engine/load_with_repairs.hpp"
#include "core/src/error/core_error.hpp"
#include "core/src/pdf/document.hpp"

#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace quorvane::core::object_io {

// The engine document's bytes (as the engine writes them) loaded at object
// level with the password, the catalog mended, stream page nodes demoted,
// missing pages replaced by blank Letter pages (612 × 792, new object
// numbers) in place, and the tree flattened under one new /Pages node; then
// written out again. EngineFailure when the engine cannot write the document;
// DamagedStructure "document signé" when its bytes hold "/ByteRange",
// "arbre des pages sans page" when the tree yields no page record; the
// object-level load's, the rebuild's or the writer's error as they are. The
// caller holds the engine lock.
std::expected<engine::FlatPageTree, error::CoreError> flatten_unreadable_page_tree(
    const engine::LoadedPdfiumDocument& document, const std::optional<std::string>& password);

// `bytes` loaded at object level with the password and serialised again, with
// the pages the object layer reads (the object layer's and the writer's
// errors as they are).
std::expected<engine::ObjectLevelRewrite, error::CoreError> rewrite_at_object_level(
    std::span<const std::uint8_t> bytes, const std::optional<std::string>& password);

// The steps a load into the engine needs from above the engine: the guarded
// load of the cross-reference guard, flatten_unreadable_page_tree and
// rewrite_at_object_level.
engine::LoadSteps engine_load_steps();

// Mends a catalog that a cross-reference stream dictionary was written over:
// the trailer's /Root object becomes a dictionary if it is a stream, and a
// dictionary whose /Type is not /Catalog loses /W, /Index, /Prev and /Size and
// gets /Type /Catalog. Nothing is done when /Root is not a reference.
void mend_catalog_object(pdf::Document& document);

// Every object reached from the catalog's /Pages reference through /Kids
// (depth-first, each once, /Pages at depth 0, down to depth 1023) that is a
// stream becomes a dictionary.
void demote_stream_page_nodes(pdf::Document& document);

} // namespace quorvane::core::object_io
