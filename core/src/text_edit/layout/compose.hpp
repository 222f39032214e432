// Paragraph composition: list labels, measurement, line breaking at Unicode
// opportunities (greedy, with breaks inside over-long words and soft
// hyphens), alignment and justification, vertical placement, style runs
// placed on the page, bounds and overflow. A pure function of the model and
// the frame, run again whenever either changes.
#pragma once

#include "core/src/text_edit/layout/layout_model.hpp"
#include "core/src/text_edit/layout/measure.hpp"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace quorvane::core::text_edit::layout {

struct BlockFrame {
    std::optional<float> max_height{};
    std::array<float, 2> origin{0, 0};
    std::array<float, 2> x_axis{1, 0};
    std::array<float, 2> y_axis{0, 1};
    float width = 0;
    float line_spacing = 0;
    float reference_size = 0;
    float first_line_indent = 0;
    std::uint8_t fit_allowed = 0;
    std::uint8_t alignment = 0; // 0 left, 1 centre, 2 right, 3 justified
    std::uint8_t restored = 0;
};

struct ComposedRun {
    std::string text{};
    std::vector<float> advances{};
    std::vector<std::pair<std::uint64_t, float>> adjustments{};
    std::uint64_t style = 0;
    std::uint64_t first_glyph = 0;
    std::uint64_t end_glyph = 0;
    std::array<float, 2> page_origin{0, 0};
    float x = 0;
    float width = 0;
    float word_spacing = 0;
};

struct ComposedLine {
    std::vector<ComposedRun> runs{};
    std::optional<ComposedRun> label{};
    std::optional<ComposedRun> hyphen{};
    std::uint64_t first_glyph = 0;
    std::uint64_t end_glyph = 0;
    std::array<float, 2> page_origin{0, 0};
    std::uint64_t paragraph = 0;
    float x = 0;
    float baseline = 0;
    float width = 0;
    float justify_extra = 0;
    bool last_of_paragraph = false;
    bool first_of_paragraph = false;
};

struct ComposedBlock {
    std::vector<ComposedLine> lines{};
    std::optional<float> max_height{};
    std::array<float, 2> origin{0, 0};
    std::array<float, 2> x_axis{1, 0};
    std::array<float, 2> y_axis{0, 1};
    Bounds bounds{};
    float top = 0;
    float bottom = 0;
    float scale = 1;
    bool overflow = false;
};

// The label text of a list paragraph at `level` with counter `counter`.
[[nodiscard]] std::string
list_label(std::uint8_t list_kind, std::uint8_t level, std::uint32_t counter);

[[nodiscard]] ComposedBlock
compose_paragraph_lines(const LayoutModel& model, const BlockFrame& frame);
// Where compose_paragraph_lines would end each line, without measuring line
// heights or placing runs: the first and end glyph of each of its lines.
// `cache` (may be null) keeps measurements between calls on one model whose
// styles did not change. `advances`, when it holds one value per glyph, is
// each glyph's advance as measured for this model, and nothing is measured.
struct LineRange {
    std::uint64_t first_glyph = 0;
    std::uint64_t end_glyph = 0;
};
[[nodiscard]] std::vector<LineRange> compose_line_ranges(
    const LayoutModel& model,
    const BlockFrame& frame,
    MeasurementCache* cache = nullptr,
    std::span<const float> advances = {});

[[nodiscard]] std::pair<ComposedBlock, LayoutModel>
compose_at_scale(const LayoutModel& model, const BlockFrame& frame, float scale);
[[nodiscard]] bool fits_at_scale(const LayoutModel& model, const BlockFrame& frame, float scale);

[[nodiscard]] TextStyle clone_text_style(const TextStyle& style);
[[nodiscard]] StyleTable clone_text_styles(const StyleTable& styles);
[[nodiscard]] LayoutModel clone_layout_model(const LayoutModel& model);

} // namespace quorvane::core::text_edit::layout
