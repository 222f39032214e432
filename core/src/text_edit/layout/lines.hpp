// Line building: a page's text runs cut into fragments, gathered along their
// baselines and cut again where a line is really several pieces side by side
// (columns, table cells, a label far from its text), with small text moved
// into the piece it belongs to; the pieces come out in reading order. Also
// the overprinted duplicates of runs, the dominant size of fragments and the
// recognition of list labels.
#pragma once

#include "core/src/text_edit/layout/interpreted_run.hpp"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace quorvane::core::text_edit::layout {

// One distinct text direction of the page: its unit direction and the normal
// on the side the text stands on.
struct OrientationGroup {
    std::array<float, 2> origin{0, 0};
    std::array<float, 2> direction{1, 0};
    std::array<float, 2> normal{0, 1};
};

// Consecutive glyphs of one run without a wide gap or a jump of baseline.
struct TextFragment {
    std::uint64_t group = 0;
    std::uint64_t first_glyph = 0;
    std::uint64_t end_glyph = 0;
    std::uint64_t run = 0;
    std::uint64_t ink_glyphs = 0;
    std::uint64_t creation_index = 0; // content-stream order on the page
    float baseline_offset = 0;
    float rise_offset = 0;
    float start = 0;
    float end = 0;
    float size = 0;
    std::uint32_t ink_state = 0; // 0 white space only, 1 carries ink
    float ink_start = 0;
    float ink_end = 0;
};

// The fragments that share one baseline, cut into segments at wide gaps (flag
// 0) or where other content was drawn between both sides (flag 1).
struct BaselineLine {
    std::vector<std::vector<TextFragment>> segments{};
    std::vector<std::uint8_t> boundaries{};
    float baseline = 0;
    float size = 0;
};

// One piece of a text line: fragments that read as one unit (one column or
// cell of a line), sorted by start.
struct LinePiece {
    std::vector<TextFragment> fragments{};
    std::uint64_t group = 0;
    std::uint64_t line = 0;
    std::array<float, 2> origin{0, 0};
    std::array<float, 2> direction{1, 0};
    std::array<float, 2> normal{0, 1};
    float baseline = 0;
    float size = 0;
    float start = 0;
    float ink_end = 0;
    bool right_to_left = false;
};

// The weighted mode of the fragments' sizes (weight: ink glyphs, at least 1;
// sizes within 1 % share an entry; the larger size wins a tie); 0 for none.
[[nodiscard]] float dominant_size(std::span<const TextFragment> fragments);

// "1.", "12)", "(iv)", "a.", a bullet alone …
[[nodiscard]] bool is_list_label(std::string_view text);

// The piece's first word when it is a list label followed by more text.
[[nodiscard]] std::optional<std::string>
leading_list_label(const LinePiece& piece, std::span<const InterpretedRun> runs);

// Per run: the earlier run it prints again at the same place (imitated bold),
// or none.
[[nodiscard]] std::vector<std::optional<std::size_t>>
find_duplicate_runs(std::span<const InterpretedRun> runs);

// The exact test of find_duplicate_runs: run `current` repeats `candidate`.
[[nodiscard]] bool runs_are_duplicates(const InterpretedRun& current, const InterpretedRun& candidate);

// The page's line pieces in reading order: orientation groups in the order of
// their first runs, within one by baseline from the top, then along the line.
[[nodiscard]] std::vector<LinePiece> break_runs_into_lines(std::span<const InterpretedRun> runs);

using PiecesByLine = std::unordered_map<std::uint64_t, std::vector<std::size_t>>;

// The smallest start greater than x among the pieces listed under `line`.
[[nodiscard]] std::optional<float> next_piece_start(
    std::span<const LinePiece> pieces, const PiecesByLine& by_line, std::uint64_t line, float x);

} // namespace quorvane::core::text_edit::layout
