// Byte-range edits of a page's decoded content streams, collected by the
// writers of one page and spliced in one pass per stream: which stream an
// offset refers to (a piece of the page's /Contents or a form XObject's
// content), reading and decoding that stream, finding the stream object, and
// the stream object that replaces it.
#pragma once

#include "core/src/error/core_error.hpp"
#include "core/src/pdf/document.hpp"
#include "core/src/pdf/object.hpp"
#include "core/src/pdf/object_id.hpp"
#include "core/src/text_edit/content/interpreter.hpp"

#include <cstdint>
#include <expected>
#include <map>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace quorvane::core::text_edit::writer {

// A piece of the page's /Contents by index, or a form XObject reached by a
// path of resource names with its object id; offsets are relative to the
// decoded bytes of that one stream.
using ContentSource = content::ContentOrigin;

struct ContentEdit {
    std::uint64_t start = 0;
    std::uint64_t end = 0;        // start == end inserts
    std::string replacement{};    // empty deletes
};

struct PageContentEdits {
    // Per source, its edits in the order they were added.
    std::vector<std::pair<ContentSource, std::vector<ContentEdit>>> edits{};
    // Decoded bytes of every source that has edits.
    std::vector<std::pair<ContentSource, std::string>> decoded{};
    // Run index → one flag per glyph of the run (1: remove the glyph).
    std::map<std::uint64_t, std::vector<std::uint8_t>> glyph_removals{};

    [[nodiscard]] const std::string* bytes_of(const ContentSource& source) const;
};

// The edit list of `source`, created empty on first use.
std::vector<ContentEdit>& source_edit_list(PageContentEdits& edits, const ContentSource& source);

// Sets the removal flag of glyphs [first, end) of run `run` that has
// `glyph_count` glyphs (the flag list is made zero-filled on first use).
void mark_glyphs_removed(
    PageContentEdits& edits, std::uint64_t run, std::size_t glyph_count, std::size_t first, std::size_t end);

// The decoded bytes of the stream a source names. DamagedStructure:
// "page {} illisible : {}", "page sans /Contents", "/Contents illisible : {}",
// "flux {} absent de /Contents", "XObject {} illisible : {}",
// "l'objet désigné n'est pas un flux", "flux de contenu impossible à décoder".
[[nodiscard]] std::expected<std::string, error::CoreError> read_content_source_bytes(
    const pdf::Document& document, pdf::ObjectId page, const ContentSource& source);

// Reads and keeps the source's decoded bytes unless they are already kept.
[[nodiscard]] std::expected<void, error::CoreError> ensure_source_bytes_cached(
    PageContentEdits& edits, const pdf::Document& document, pdf::ObjectId page, const ContentSource& source);

// The object id of the stream a source names: the form's own id, or the
// reference at the piece's index in /Contents (a single stream reference for
// index 0, or an array object /Contents refers to). DamagedStructure:
// "page illisible : {}", "page sans /Contents", "flux de /Contents introuvable",
// "/Contents inattendu".
[[nodiscard]] std::expected<pdf::ObjectId, error::CoreError> resolve_content_source_stream(
    const pdf::Document& document, pdf::ObjectId page, const ContentSource& source);

// The bytes with every edit applied, edits taken in ascending (start, end),
// equal keys in the order added. Edits may touch but not overlap:
// DamagedStructure "modifications du flux qui se chevauchent" for an edit that
// starts before the previous one ends, ends before it starts or beyond the bytes.
[[nodiscard]] std::expected<std::string, error::CoreError>
splice_content_edits(std::string_view bytes, std::span<const ContentEdit> edits);

// A copy of `stream` holding `decoded` unfiltered (no /Filter, /DecodeParms;
// /Length set); when the old stream was filtered, Flate at level 9 is used if
// it saves more than 19 bytes.
[[nodiscard]] pdf::Stream build_replacement_stream(const pdf::Stream& stream, std::string decoded);

} // namespace quorvane::core::text_edit::writer
