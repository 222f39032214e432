// From a block's composition to what is drawn: the composition reduced to fit
// a box of fixed height, glyph runs in view coordinates, the vertical extent
// of a style, and the underline, strike-out and highlight rectangles of a
// composed line.
#pragma once

#include "core/src/text_edit/layout/compose.hpp"
#include "core/src/text_edit/layout/layout_model.hpp"
#include "core/src/text_edit/layout/view_placement.hpp"

#include <array>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace quorvane::core::text_edit::layout {

struct FittedComposition {
    ComposedBlock composed{};
    std::optional<LayoutModel> scaled_model{};
};

// The composition at nominal size, or, when the frame may be reduced and the
// text overflows, at the largest scale in [0.1, 1] (in thousandths) at which
// it fits; at 0.1 when it never fits.
[[nodiscard]] FittedComposition compose_with_fit(
    const LayoutModel& model,
    std::uint32_t shrink_to_fit,
    float fit_scale,
    const BlockFrame& frame);

// A slot filled once by ensure_fitted_composition: concurrent callers wait for
// the one that composes; a composition that throws leaves it empty.
struct FittedSlot {
    std::mutex mutex{};
    std::optional<FittedComposition> value{};
};

const FittedComposition& ensure_fitted_composition(
    FittedSlot& slot,
    const LayoutModel& model,
    std::uint32_t shrink_to_fit,
    float fit_scale,
    const BlockFrame& frame);

// The font's ascent in thousandths as a fraction of the size when it lies in
// [300, 2000], else 0.75; its descent when in [−1000, −50], else −0.25.
[[nodiscard]] float ascent_factor(const TextStyle& style);
[[nodiscard]] float descent_factor(const TextStyle& style);

// Top (ascent factor × E + R) and bottom (descent factor × E + R) of a style
// around its baseline, in layout units.
[[nodiscard]] std::array<float, 2> style_vertical_extent(const TextStyle& style);

// How a style is drawn, as the editor describes it: effective size in view
// units, fill colour, and the stroke width in view units when it strokes.
struct StyleDrawing {
    float font_size = 0;
    std::array<float, 3> fill_rgb{0, 0, 0};
    std::optional<float> stroke_width{};
};

struct DisplayGlyphRun {
    std::string text{};
    std::vector<float> advances{};
    StyleDrawing drawing{};
    std::uint64_t first_glyph = 0;
    std::uint64_t end_glyph = 0;
    std::array<float, 2> view_position{0, 0};
    std::array<float, 2> direction{1, 0};
    float font_size = 0;
    float horizontal_scale = 1;
    std::array<float, 3> fill_rgb{0, 0, 0};
    float skew = 0;
    float stroke_width = 0;
    float fill_opacity = 1;
};

// What make_display_glyph_run works with for one line.
struct DisplayContext {
    std::vector<DisplayGlyphRun>* out = nullptr;
    const LayoutModel* model = nullptr;
    float* line_top = nullptr;
    float* line_bottom = nullptr;
    const ComposedBlock* block = nullptr;
    const ComposedLine* line = nullptr;
    std::unordered_map<std::uint64_t, StyleDrawing>* drawings = nullptr;
    std::function<StyleDrawing(std::uint64_t style)> describe{};
    float user_unit = 1;
    ViewPlacement placement{};
    std::array<float, 2> view_direction{1, 0};
};

void make_display_glyph_run(const DisplayContext& context, const ComposedRun& run);

enum class DecorationKind : std::uint8_t { Underline, StrikeOut, Highlight };

struct DecorationQuad {
    TextColor decoration_color{};
    std::array<std::array<float, 2>, 4> corners{};
    float opacity = 1;
    DecorationKind kind = DecorationKind::Underline;
};

// The decorations of composed line `line`, highlights first, in page space;
// trailing white space is not decorated and adjoining equal pieces merge.
[[nodiscard]] std::vector<DecorationQuad>
collect_line_decorations(const LayoutModel& model, const ComposedBlock& block, std::size_t line);

} // namespace quorvane::core::text_edit::layout
