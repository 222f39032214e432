// The line pieces of a page (text_edit/layout/lines) in the form block
// building reads them: one RunLine per piece, one segment per fragment, with
// the helpers block building asks of them: runs drawn twice to look bold,
// leading list markers and the next column start of a text object.
#pragma once

#include "core/src/text_edit/layout/interpreted_run.hpp"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace quorvane::core::text_edit::layout {

struct RunLineSegment {
    std::uint64_t run = 0;
    std::uint64_t first_glyph = 0;
    std::uint64_t end_glyph = 0;
    std::optional<std::pair<float, float>> extent{}; // x0, x1 along the line
    float fallback_start = 0;
    float fallback_end = 0;
    float size = 0;            // effective size of the run
    float baseline_offset = 0; // of the run's baseline from the line's
    float rise = 0;            // the run's rise, page units
};

// A line point (u, v) is origin + u·x + v·y.
struct RunLine {
    std::vector<RunLineSegment> segments{};
    std::uint64_t orientation = 0;
    std::uint64_t group = 0;
    std::array<float, 2> origin{0, 0};
    std::array<float, 2> x{1, 0};
    std::array<float, 2> y{0, 1};
    float pos = 0; // baseline along y
    float size = 0;
    float start = 0;
    float end = 0;
    bool right_to_left = false;
};

// The page's line pieces (break_runs_into_lines) in reading order, as lines.
[[nodiscard]] std::vector<RunLine> build_run_lines(std::span<const InterpretedRun> runs);

// Per run: the earlier run it prints again at the same place (find_duplicate_runs).
[[nodiscard]] std::vector<std::optional<std::size_t>>
find_repeated_runs(std::span<const InterpretedRun> runs);

// The line's leading list marker: its first word when white space (or a gap
// wider than 0.15 × the line's size) follows it and it is a list label
// (is_list_label: "1.", "a)", "(iv)", "•").
[[nodiscard]] std::optional<std::string>
line_list_marker(const RunLine& line, std::span<const InterpretedRun> runs);

using LineGroups = std::unordered_map<std::uint64_t, std::vector<std::size_t>>;

// The least start greater than v among the lines of `group`, or none.
[[nodiscard]] std::optional<float> next_line_start_after(
    std::span<const RunLine> lines, const LineGroups& groups, std::uint64_t group, float v);

} // namespace quorvane::core::text_edit::layout
