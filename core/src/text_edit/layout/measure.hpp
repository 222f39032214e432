// The advance of a character in a style of edited text through the style's
// own font (glyph width × size, plus character and word spacing, times the
// horizontal factor), the size-like values layout derives from a style, and
// the growth of a bounding box by a span of text.
#pragma once

#include "core/src/text_edit/layout/layout_model.hpp"

#include <array>
#include <cstdint>
#include <span>
#include <unordered_map>

namespace quorvane::core::text_edit::layout {

struct Measurement {
    float advance = 0;           // layout units
    float horizontal_factor = 1; // H
    bool takes_word_spacing = false;
};

struct StyleMetrics {
    float effective_size = 0; // E
    float rise_offset = 0;    // R
    float horizontal_factor = 1;
};
[[nodiscard]] StyleMetrics style_metrics(const TextStyle& style);

[[nodiscard]] bool is_default_ignorable_char(char32_t ch);

[[nodiscard]] Measurement measure_char_advance(const TextStyle& style, char32_t code_point);

struct MeasureKeyHash {
    std::size_t operator()(const std::pair<std::uint64_t, char32_t>& key) const noexcept {
        return std::hash<std::uint64_t>{}(
            (key.first << 21U) ^ static_cast<std::uint64_t>(key.second));
    }
};
using MeasurementCache =
    std::unordered_map<std::pair<std::uint64_t, char32_t>, Measurement, MeasureKeyHash>;

struct MeasureContext {
    std::span<const LayoutGlyph> glyphs{};
    std::span<const TextStyle> styles{};
    MeasurementCache* cache = nullptr;
};
[[nodiscard]] Measurement measure_glyph_cached(const MeasureContext& context, std::size_t index);

struct Bounds {
    float min_x = 0;
    float min_y = 0;
    float max_x = 0;
    float max_y = 0;
};
struct LayoutToPage {
    std::array<float, 2> origin{0, 0};
    std::array<float, 2> x_axis{1, 0};
    std::array<float, 2> y_axis{0, 1};
};
void extend_bounds_with_span(
    Bounds& bounds,
    const LayoutToPage& mapping,
    const TextStyle& style,
    float x0,
    float x1,
    float baseline_y);

} // namespace quorvane::core::text_edit::layout
