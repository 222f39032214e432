// What document conversion asks of edited and interpreted text: the size and
// the inked glyph count of the next usable fragment of a page's runs, and the
// style of an edited run in the terms of the conversion model.
#pragma once

#include "core/src/convert/run_style.hpp"
#include "core/src/text_edit/api/editor.hpp"
#include "core/src/text_edit/layout/interpreted_run.hpp"

#include <cstdint>
#include <optional>
#include <span>

namespace quorvane::core::text_edit::api {

// A glyph range of one run.
struct RunFragment {
    std::uint64_t run = 0;
    std::uint64_t first_glyph = 0;
    std::uint64_t end_glyph = 0;
};

struct SizedFragmentCursor {
    std::span<const RunFragment> fragments{};
    std::size_t position = 0;
    std::span<const layout::InterpretedRun> runs{};
    float unit_scale = 1;
};

struct SizedFragment {
    float size = 0;
    std::uint64_t ink_glyphs = 0; // glyphs whose text is not blank once trimmed
};

// The next fragment whose run exists, whose text matrix has a usable height
// and whose glyph range lies in its run: its effective size (at least 0.1)
// times the unit scale, and its inked glyphs. Skipped fragments are passed.
[[nodiscard]] std::optional<SizedFragment> next_sized_fragment(SizedFragmentCursor& cursor);

// The run style of an edited style: the family key of its font name (else
// the name of its embedded family or its font source), half-point size,
// spacing to a tenth, flags, a monospace guess from the family name, and
// the fill colour in bytes.
[[nodiscard]] convert::RunStyle classify_font_family_for_conversion(const StyleSummary& summary);

} // namespace quorvane::core::text_edit::api
