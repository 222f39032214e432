// Visual order of editable text: small groups of glyphs (a glyph, or the
// glyphs read from one page glyph) are classified by the Unicode Bidi_Class of
// their characters, right-to-left spans are reversed with the numbers inside
// them kept in reading order, and paired brackets and quotation marks of
// reversed groups are mirrored. Deliberately not the full bidirectional
// algorithm: no embedding levels, isolates or weak-type resolution, so that
// what the writer puts on the page follows the same simple rule.
#pragma once

#include "core/src/text_edit/layout/layout_model.hpp"

#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

namespace quorvane::core::text_edit::layout {

enum class DirectionClass : std::uint8_t { LeftToRight, RightToLeft, Number, Separator, Neutral };

// A glyph range that moves as one: a glyph, or consecutive glyphs read from
// the same page glyph.
struct SourceGroup {
    std::size_t start = 0;
    std::size_t end = 0;
};

[[nodiscard]] std::vector<SourceGroup> source_groups(std::span<const LayoutGlyph> glyphs);

// The class of a text given as characters: the first L, R/AL or EN/AN
// character decides; else separator when a CS, ES or ET occurs; else neutral.
[[nodiscard]] DirectionClass direction_class_of(std::span<const char32_t> characters);

// The mirrored partner of ( < [ { « ‹ and their closing partners; others unchanged.
[[nodiscard]] char32_t mirror_character(char32_t ch);

// The number runs inside [from, to): each starts at a Number, goes on over
// Number and Separator, and ends after its last Number.
[[nodiscard]] std::vector<std::pair<std::size_t, std::size_t>>
numeric_sub_runs(std::span<const DirectionClass> classes, std::size_t from, std::size_t to);

// The indices of [from, to) in visual order: every index outside `kept` is a
// reversed piece of its own, every kept range a piece in reading order; the
// pieces are appended last first, each with its reversed flag.
void reverse_keeping_ranges(
    std::size_t from,
    std::size_t to,
    std::span<const std::pair<std::size_t, std::size_t>> kept,
    std::vector<std::pair<std::size_t, bool>>& out);

// (glyph index, character shown) in visual order, one per glyph.
[[nodiscard]] std::vector<std::pair<std::uint64_t, char32_t>>
reorder_glyphs_bidi(std::span<const LayoutGlyph> glyphs, bool right_to_left_paragraph);

} // namespace quorvane::core::text_edit::layout
