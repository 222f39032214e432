// The glyph model of a block: one LayoutGlyph per character of the block's
// text, tied back to the run glyph it was read from, with the page advance of
// each glyph, synthetic spaces where the pen moved instead of showing one,
// joining spaces between lines, and one style per distinct text state (rise
// measured from the line's baseline, bold drawn by overprinting recognised).
#pragma once

#include "core/src/text_edit/layout/interpreted_run.hpp"
#include "core/src/text_edit/layout/layout_model.hpp"
#include "core/src/text_edit/layout/text_blocks.hpp"

#include <cstdint>
#include <optional>
#include <span>
#include <utility>
#include <vector>

namespace quorvane::core::text_edit::layout {

struct GlyphModel {
    LayoutModel model{};
    std::vector<std::uint64_t> line_starts{}; // first glyph of each block line
};

// Inference mode (`restore` false): the block is one paragraph. Restore mode:
// a paragraph break wherever the runs' paragraph index advances, list-label
// runs left out, `paragraph_count` paragraphs in all. None when the block has
// no usable first run, a restore-mode line breaks the paragraph order, or no
// glyph could be read.
[[nodiscard]] std::optional<GlyphModel> build_glyph_model(
    std::span<const BlockLine> lines,
    std::span<const InterpretedRun> runs,
    bool restore,
    std::uint64_t paragraph_count);

// Interns a plain style of the block's first suitable run when the table is
// still empty.
void ensure_default_style(
    LayoutModel& model, std::span<const BlockLine> lines, std::span<const InterpretedRun> runs);

// Appends a synthetic space after the model's last glyph unless the text
// already ends in white space or a hyphen, or the two lines join without a
// space (ideographs, kana).
void append_joining_space(
    LayoutModel& model, std::span<const InterpretedRun> runs, std::span<const BlockSegment> segments);

} // namespace quorvane::core::text_edit::layout
