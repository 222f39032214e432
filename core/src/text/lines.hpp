// The repairs and structure that page text gets before it is handed out: word
// spaces where the page draws an empty text object between two words, no
// generated separator between a character and an adjacent superscript or
// subscript, and lines. Values only, apart from collecting the empty text
// objects.
#pragma once

#include "core/src/engine/pdfium_bindings.hpp"
#include "core/src/text/page_text.hpp"

#include <cstdint>
#include <optional>
#include <vector>

namespace quorvane::core::text {

// The positions (view coordinates) of the page's zero-width text objects,
// sorted by X in the total order of floats. Form contents are not entered.
[[nodiscard]] std::vector<ViewPoint> collect_page_text_objects(
    const engine::PdfiumBindings& bindings, FPDF_PAGE page, const PageGeometry& geometry);

// Inserts a generated space between two characters of one word line when a
// zero-width text object stands between them on their baseline.
[[nodiscard]] std::vector<RawPageChar>
insert_word_spaces(std::vector<RawPageChar> chars, const std::vector<ViewPoint>& positions);

// Drops generated separators before adjacent superscripts and subscripts, cuts
// lines, and fills the record. `reading_numbers`, when given, receives the
// reading number of every finished character.
[[nodiscard]] PageText group_chars_into_lines(
    std::uint64_t page_index,
    const PageGeometry& geometry,
    std::vector<RawPageChar> chars,
    float width,
    float height,
    std::vector<std::optional<std::uint64_t>>* reading_numbers = nullptr);

// A generated character takes the hidden flag of the ordinary character
// before it (false at the start).
void hide_generated_after_hidden(PageText& text);

} // namespace quorvane::core::text
