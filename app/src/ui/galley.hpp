// Text layout: a job (text in sections of font and colour, a wrap width, a
// row limit, an overflow character) becomes a galley of positioned glyphs.
//
// Rows break at line feeds and, when a wrap width is given, at the last space
// that keeps the row within it (anywhere, with break_anywhere or when a word
// alone is wider than the row). When the rows would pass max_rows, the last
// row kept is cut so that its text and the overflow character fit the wrap
// width, spaces before the cut are dropped, and the galley is marked elided.
#pragma once

#include "app/src/ui/color.hpp"
#include "app/src/ui/fonts.hpp"
#include "app/src/ui/shapes.hpp"
#include "app/src/ui/types.hpp"
#include "core/src/support/utf8.hpp"

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace quorvane::app::ui {

struct TextFormat {
    FontId font{};
    Color32 color{}; // transparent: the painter's fallback colour
    Color32 background{};
    Stroke underline{};
    Stroke strikethrough{};
    float extra_letter_spacing = 0.0f;
    friend bool operator==(const TextFormat&, const TextFormat&) = default;
};

struct LayoutSection {
    std::size_t byte_begin = 0;
    std::size_t byte_end = 0;
    TextFormat format{};
    float leading_space = 0.0f; // empty space before the section's first glyph
    friend bool operator==(const LayoutSection&, const LayoutSection&) = default;
};

struct LayoutJob {
    std::string text{};
    std::vector<LayoutSection> sections{};
    float wrap_width = std::numeric_limits<float>::infinity();
    std::uint32_t max_rows = std::numeric_limits<std::uint32_t>::max();
    bool break_anywhere = false;
    std::string overflow_character = "\u2026"; // "…"; empty: cut without a mark
    Align halign = Align::Min;

    [[nodiscard]] static LayoutJob
    simple(std::string text, FontId font, Color32 color, float wrap_width);
    [[nodiscard]] static LayoutJob
    single_row(std::string text, FontId font, Color32 color, float max_width);
    void append(std::string_view text, float leading_space, TextFormat format);
    friend bool operator==(const LayoutJob&, const LayoutJob&) = default;
};

struct Glyph {
    char32_t chr = 0;
    float x = 0.0f; // left edge, relative to the galley
    float advance = 0.0f;
    std::uint32_t section = 0;
    std::size_t byte_index = 0; // in the job's text; the overflow mark has the text's size
};

struct GalleyRow {
    std::vector<Glyph> glyphs{};
    Rect rect{};           // relative to the galley's top-left
    float baseline = 0.0f; // y of the baseline, relative to the galley
    bool ends_with_newline = false;
    std::size_t byte_begin = 0; // first byte of the row's text
    std::size_t byte_end = 0;   // one past its last byte (line feed excluded)
};

// Metrics of a font as laid out (points).
struct FontMetrics {
    float ascent = 0.0f;
    float descent = 0.0f; // negative, below the baseline
    float row_height = 0.0f;
};

// A laid-out text. Immutable once made; shared between passes by the cache.
class Galley {
public:
    LayoutJob job{};
    std::vector<GalleyRow> rows{};
    Rect rect{};         // bounds of all rows, top-left at (0, 0) unless aligned
    bool elided = false; // text was cut at the row limit
    std::vector<FontMetrics> section_metrics{};

    [[nodiscard]] Vec2 size() const { return rect.size(); }
    [[nodiscard]] std::size_t row_count() const { return rows.size(); }
    [[nodiscard]] bool is_empty() const { return job.text.empty(); }
    // The text as shown (with the overflow mark when elided).
    [[nodiscard]] std::string shown_text() const;
    // The rectangle of the cursor before the byte at `byte_index` (a thin
    // rectangle one row high), relative to the galley.
    [[nodiscard]] Rect cursor_rect(std::size_t byte_index) const;
    // The byte index of the cursor position nearest to `pos` (relative).
    [[nodiscard]] std::size_t cursor_at(Vec2 pos) const;
    // The row holding the cursor at byte_index.
    [[nodiscard]] std::size_t row_of(std::size_t byte_index) const;
};

// Glyph measurements the layout works from (the font atlas in the program,
// fixed widths in tests).
class GlyphMetrics {
public:
    GlyphMetrics() = default;
    GlyphMetrics(const GlyphMetrics&) = delete;
    GlyphMetrics& operator=(const GlyphMetrics&) = delete;
    virtual ~GlyphMetrics() = default;
    [[nodiscard]] virtual FontMetrics font_metrics(const FontId& font) const = 0;
    [[nodiscard]] virtual float advance(const FontId& font, char32_t c) const = 0;
};

[[nodiscard]] Galley layout_galley(LayoutJob job, const GlyphMetrics& metrics);

// UTF-8 decoding that never fails (an ill-formed sequence reads as U+FFFD) and
// encoding, shared with the engine.
using core::support::append_utf8;
using core::support::next_code_point;

} // namespace quorvane::app::ui
