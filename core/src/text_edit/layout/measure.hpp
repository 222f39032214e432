// The advance of a character in a style of edited text through the style's
// own font (glyph width × size, plus character and word spacing, times the
// horizontal factor), the size-like values layout derives from a style, and
// the growth of a bounding box by a span of text.
#pragma once

#include "core/src/text_edit/layout/layout_model.hpp"

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <unordered_map>
#include <vector>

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

// What a font gives one character, whatever the style: the summed widths of
// the glyphs it encodes to (thousandths), their count and whether it is one
// word-space code. 500, 1, false when it has no font or cannot be encoded.
struct FontAdvance {
    float width = 500;
    std::size_t count = 1;
    bool word_space = false;
};

struct FontAdvanceKeyHash {
    std::size_t operator()(const std::pair<const fonts::PdfFont*, char32_t>& key) const noexcept {
        return std::hash<const void*>{}(key.first) ^
               (static_cast<std::size_t>(key.second) * 0x9E3779B97F4A7C15ULL);
    }
};

// Measurements of one model at a time, by (style index, character). An ASCII
// character is measured from two small tables: per style its horizontal
// factor and font, per font what it gives each character (a justified page
// has a style per line that differs only in spacing: each character is
// encoded and decoded once per font, not once per style). Other characters go
// through maps at both levels. forget_styles() drops what belongs to the
// model, so one cache can serve the models of a whole page in turn; the fonts
// are held while it lives.
struct MeasurementCache {
    static constexpr std::size_t no_font = static_cast<std::size_t>(-1);
    struct StyleEntry {
        bool known = false;
        float horizontal_factor = 1;
        std::size_t font = no_font;          // index in `fonts`
        std::array<std::uint64_t, 2> seen{}; // ASCII characters asked in this style
    };
    struct FontEntry {
        std::shared_ptr<const fonts::PdfFont> font{};
        std::array<FontAdvance, 0x80> ascii{};
        std::array<std::uint64_t, 2> known{};
    };
    std::vector<StyleEntry> styles{};
    std::vector<FontEntry> fonts{};
    std::unordered_map<std::pair<std::uint64_t, char32_t>, Measurement, MeasureKeyHash> others{};
    std::unordered_map<std::pair<const fonts::PdfFont*, char32_t>, FontAdvance, FontAdvanceKeyHash>
        font_advances{};
    std::size_t entries = 0; // distinct (style, character) measured since forget_styles

    [[nodiscard]] std::size_t size() const { return entries; }
    void forget_styles();
};

struct MeasureContext {
    std::span<const LayoutGlyph> glyphs{};
    std::span<const TextStyle> styles{};
    MeasurementCache* cache = nullptr;
};
[[nodiscard]] Measurement measure_glyph_cached(const MeasureContext& context, std::size_t index);
// The advance of one glyph of `model`, as measure_glyph_cached gives it.
[[nodiscard]] float
measure_model_glyph(const LayoutModel& model, MeasurementCache* cache, std::size_t index);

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
