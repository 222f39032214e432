// The two places where content is painted over or under everything else on a
// page without touching what is there:
// - the foreground: the page's streams wrapped between a stream holding "q"
//   and a stream beginning with "Q", so that whatever follows that "Q" is
//   painted on top with the initial graphics state;
// - the background: a first stream whose first line is the marker
//   "%TavikFond", content written behind the page going right after it.
#pragma once

#include "core/src/error/core_error.hpp"
#include "core/src/pdf/document.hpp"
#include "core/src/pdf/object_id.hpp"
#include "core/src/text_edit/writer/contents.hpp"
#include "core/src/text_edit/writer/journal.hpp"

#include <cstdint>
#include <expected>
#include <string_view>

namespace quorvane::core::image_edit {

struct InsertionPoint {
    std::size_t piece = 0;   // index of the stream in the page's /Contents
    std::uint64_t offset = 0; // in its decoded bytes
    // The streams that were there before now stand one place further on.
    bool shifted = false;
};

// Where content painted in front of everything goes: the end of the last
// stream of a page already wrapped (its last stream not shared), otherwise a
// new "q" stream is put first and a new "\nQ" stream last and the point is
// after that "Q". DamagedStructure "/Contents inattendu" when /Contents is
// neither an array nor a reference, "page illisible : {}".
[[nodiscard]] std::expected<InsertionPoint, error::CoreError> foreground_insertion_point(
    pdf::Document& document,
    text_edit::writer::ObjectEditJournal& journal,
    pdf::ObjectId page,
    const text_edit::writer::ReferenceCounts& counts);

// Where content painted behind everything goes: after the marker of a first
// stream that begins with it and is not shared, otherwise after the marker of
// a new first stream holding only it. Failures as above.
[[nodiscard]] std::expected<InsertionPoint, error::CoreError> insert_background_content(
    pdf::Document& document,
    text_edit::writer::ObjectEditJournal& journal,
    pdf::ObjectId page,
    const text_edit::writer::ReferenceCounts& counts);

} // namespace quorvane::core::image_edit
