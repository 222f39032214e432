// Style recognition on a block's layout: bold drawn by fill and stroke or by
// the program's marks, italic drawn by a 12-degree slant, super- and
// subscripts from the rise, word spacing emulated with TJ adjustments, and
// underlines, strike-throughs and highlights drawn as separate paths.
#pragma once

#include "core/src/pdf/object_id.hpp"
#include "core/src/text_edit/layout/block_layout.hpp"
#include "core/src/text_edit/layout/interpreted_run.hpp"
#include "core/src/text_edit/layout/text_blocks.hpp"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace quorvane::core::text_edit::layout {

// Where a painted shape lies in the content: the form that holds it (name and
// id) or the piece of the page's contents, its byte range and its operation
// index there.
struct DecorationLocation {
    std::optional<pdf::ObjectId> form{};
    std::string form_name{};
    std::uint64_t piece = 0;
    std::uint64_t range_start = 0;
    std::uint64_t range_end = 0;
    std::uint64_t operation_index = 0;
    friend bool operator==(const DecorationLocation&, const DecorationLocation&) = default;
};

// A painted shape that may decorate text. With `infer_kind` clear, `kind`
// comes from the program's own tag: 0 underline, 1 strike-through, other
// values highlight.
struct DecorationCandidate {
    DecorationLocation location{};
    TextColor colour{};
    std::array<std::array<float, 2>, 4> corners{};
    bool infer_kind = true;
    std::uint8_t kind = 0;
};

struct DecorationSource {
    std::uint64_t line = 0;
    DecorationLocation location{};
};

// Synthetic italic (the program's mark or a 12-degree slant), synthetic bold
// (the program's mark, or fill and stroke in one colour with a thin stroke)
// and super- and subscripts (rise of 0.538 or −0.231 of the size), once per
// distinct style.
void normalise_block_styles(LayoutModel& model);

// Per run: whether every space of the run is followed by the TJ adjustment
// that emulates its Tw, in a font whose space Tw does not reach. A function of
// the page's runs alone, computed once per page.
[[nodiscard]] std::vector<bool> runs_emulating_word_spacing(std::span<const InterpretedRun> runs);

// Moves Tw into space_extra for the styles of the glyphs read from runs that
// `emulating` marks.
void fold_tj_word_spacing(LayoutModel& model, const std::vector<bool>& emulating);

// Matches each candidate to the nearest fitting line of the block and restyles
// the glyphs it covers; returns where each matched decoration was drawn.
[[nodiscard]] std::vector<DecorationSource> match_decorations(
    LayoutModel& model,
    const TextBlock& block,
    std::span<const InterpretedRun> runs,
    std::span<const DecorationCandidate> candidates);

} // namespace quorvane::core::text_edit::layout
