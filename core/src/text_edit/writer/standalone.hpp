// Content put behind or in front of everything a page already draws, without
// touching the operators that are there: a first content stream that starts
// with the "%TavikFond" comment line receives content painted behind the page;
// the page's streams wrapped between a stream holding "q" and a stream
// starting with "Q" receive, after that "Q", content painted on top with the
// initial graphics state. Also the small /Contents services the writers share
// and a whole text block written as self-contained operators.
#pragma once

#include "core/src/error/core_error.hpp"
#include "core/src/pdf/document.hpp"
#include "core/src/pdf/object.hpp"
#include "core/src/pdf/object_id.hpp"
#include "core/src/text_edit/layout/compose.hpp"
#include "core/src/text_edit/layout/layout_model.hpp"
#include "core/src/text_edit/writer/block_marks.hpp"
#include "core/src/text_edit/writer/contents.hpp"
#include "core/src/text_edit/writer/font_resources.hpp"
#include "core/src/text_edit/writer/journal.hpp"

#include <expected>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quorvane::core::text_edit::writer {

// The first line of a page's background stream.
inline constexpr std::string_view background_marker = "%TavikFond\n";

// The entries of the page's /Contents: an array's items, the items of an
// array a reference designates, or the lone reference; empty when the page
// cannot be read or has none. DamagedStructure "/Contents inattendu" for
// anything else (a direct stream among them).
[[nodiscard]] std::expected<std::vector<pdf::Object>, error::CoreError>
page_content_entries(const pdf::Document& document, pdf::ObjectId page);

// The decoded bytes of a content stream that may be changed in place: none
// when it is shared (counted twice or more and older than the edit), not a
// stream, or cannot be decoded.
[[nodiscard]] std::optional<std::string> read_editable_content_stream(
    const pdf::Document& document,
    pdf::ObjectId stream,
    const ReferenceCounts& counts,
    std::uint32_t base);

// Sets the page's /Contents to an array of `entries`, recording the page
// first. DamagedStructure "page illisible : {}" when the page is no dictionary.
[[nodiscard]] std::expected<void, error::CoreError> set_page_contents(
    pdf::Document& document,
    ObjectEditJournal& journal,
    pdf::ObjectId page,
    std::vector<pdf::Object> entries);

// Cuts a run of operands left without an operator at the end of the last of
// `references`, so that content appended after it does not take them. A
// shared or unreadable stream is left alone.
void trim_trailing_operands(
    pdf::Document& document,
    ObjectEditJournal& journal,
    std::span<const pdf::ObjectId> references,
    const ReferenceCounts& counts);

// Puts "q\n" + content + "\nQ\n" right after the background marker of the
// page's first stream, making a marked first stream when there is none
// that may be changed.
[[nodiscard]] std::expected<void, error::CoreError> write_page_background_mark(
    pdf::Document& document,
    ObjectEditJournal& journal,
    pdf::ObjectId page,
    std::string_view content,
    const ReferenceCounts& counts);

// Appends content to the "Q" stream of a page already wrapped, or wraps the
// page's streams first between a new "q\n" stream and a new "\nQ" stream.
[[nodiscard]] std::expected<void, error::CoreError> append_page_foreground_content(
    pdf::Document& document,
    ObjectEditJournal& journal,
    pdf::ObjectId page,
    std::string_view content,
    const ReferenceCounts& counts);

// What write_block_as_content writes: a block's content, its composed lines
// (in page space) and one font request per style.
struct StandaloneBlock {
    const layout::LayoutModel* content = nullptr;
    const layout::ComposedBlock* lines = nullptr;
    std::span<const StyleFontRequest> fonts{};
    std::optional<BlockMarkProperties> paragraph_marks{};
};

// Every line of the block as operators that need nothing of the state around
// them, with the font and opacity resources they use added to the page's
// resources; none when no line shows anything but white space.
[[nodiscard]] std::expected<std::optional<std::string>, error::CoreError> write_block_as_content(
    pdf::Document& document,
    ObjectEditJournal& journal,
    pdf::ObjectId page,
    const StandaloneBlock& block);

// Counted twice or more by the reference index and older than the edit
// (numbered at most `base`): never changed in place.
[[nodiscard]] bool shared_content_stream(pdf::ObjectId stream, const ReferenceCounts& counts, std::uint32_t base);

// A new stream object holding `bytes` unfiltered, under the next free number.
[[nodiscard]] pdf::ObjectId add_content_stream(pdf::Document& document, std::string bytes);

} // namespace quorvane::core::text_edit::writer
