// What the live view and the format bar read of an open text editor: the
// display list that draws the block over the page image while it is being
// edited, and the summary of one style in the terms the format bar shows.
#pragma once

#include "core/src/text_edit/api/editor_records.hpp"
#include "core/src/text_edit/layout/display.hpp"
#include "core/src/text_edit/layout/text_color.hpp"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quorvane::core::text_edit::api {

// A colour as the format bar shows it: kind 0 grey, 1 RGB, 2 CMYK, −1 none or
// a colour given through a colour space; `components` holds 1, 3 or 4 values.
struct SummaryColor {
    std::int32_t kind = -1;
    std::array<float, 4> components{0, 0, 0, 0};
    friend bool operator==(const SummaryColor&, const SummaryColor&) = default;
};

// Where a style's font comes from: 0 the document (with its family key),
// 1 one of the program's embedded families (with its index), 2 an installed
// face (with its family name, possibly empty).
struct SummaryFontSource {
    std::uint8_t tag = 0;
    std::string name{};
    std::uint8_t family = 0;
    friend bool operator==(const SummaryFontSource&, const SummaryFontSource&) = default;
};

struct StyleSummary {
    std::string family_name{};
    SummaryFontSource font_source{};
    SummaryColor fill_color{};
    SummaryColor stroke_color{};
    float outline_thickness = 0; // points; meaningful with a stroke colour
    bool fill_and_stroke = false;
    SummaryColor highlight_color{};
    float size = 0; // points
    std::array<float, 3> fill_rgb{0, 0, 0};
    float char_spacing = 0; // points
    float word_spacing = 0; // points
    float horizontal_scale = 100; // percent
    float opacity = 1;
    bool bold = false;
    bool italic = false;
    bool synthetic_bold = false;
    bool synthetic_italic = false;
    bool underline = false;
    bool strike_out = false;
    bool restricted_face = false; // an installed face that may be embedded only for preview
    std::uint8_t script = 0;      // 0 normal, 1 superscript, 2 subscript
    friend bool operator==(const StyleSummary&, const StyleSummary&) = default;
};

// A decoration as drawn: four corners in display units, colour and opacity.
struct DisplayQuad {
    std::array<std::array<float, 2>, 4> corners{};
    std::array<float, 3> rgb{0, 0, 0};
    float opacity = 1;
};

struct DisplayLine {
    std::vector<layout::DisplayGlyphRun> items{};
    std::vector<DisplayQuad> backgrounds{};
    std::vector<DisplayQuad> strokes{}; // underlines and strike-throughs
    std::optional<layout::DisplayGlyphRun> list_label{};
    std::uint64_t first_glyph = 0;
    std::uint64_t end_glyph = 0;
    std::array<float, 2> origin{0, 0};
    std::array<float, 4> bounds{0, 0, 0, 0}; // min x, min y, max x, max y
};

struct EditorDisplayList {
    std::vector<DisplayLine> lines{};
    std::array<float, 4> bounds{0, 0, 0, 0};
};

// Summary of styles[min(index, count − 1)]; `styles` must not be empty.
[[nodiscard]] StyleSummary selection_style_summary(
    const TextEditor& editor, const layout::StyleTable& styles, std::uint64_t index);

// The block as the live view draws it, in display units of the page as shown.
// Computes the line layout when it is not cached.
[[nodiscard]] EditorDisplayList build_editor_display_list(const TextEditor& editor);

} // namespace quorvane::core::text_edit::api
