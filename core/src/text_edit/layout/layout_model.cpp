#include "core/src/text_edit/layout/layout_model.hpp"

#include "core/src/font_mapping/glyph_names.hpp"
#include "core/src/support/utf8.hpp"
#include "core/src/text_edit/fonts/text_mapping.hpp"

#include <algorithm>
#include <cmath>

namespace quorvane::core::text_edit::layout {

namespace {

bool same_font(const TextStyle& a, const TextStyle& b) {
    if (a.font == b.font) {
        return true;
    }
    if (!a.font || !b.font) {
        return false;
    }
    return a.font->name() == b.font->name();
}

bool optional_colors_equal(const std::optional<TextColor>& a, const std::optional<TextColor>& b) {
    return a.has_value() == b.has_value() && (!a || *a == *b);
}

bool exactly_equal(const std::optional<float>& a, const std::optional<float>& b) {
    return a.has_value() == b.has_value() && (!a || *a == *b);
}

std::size_t breaks_in(const std::vector<LayoutGlyph>& glyphs, std::size_t from, std::size_t to) {
    return static_cast<std::size_t>(std::count_if(
        glyphs.begin() + static_cast<std::ptrdiff_t>(from),
        glyphs.begin() + static_cast<std::ptrdiff_t>(to),
        [](const LayoutGlyph& g) { return g.code_point == 10; }));
}

} // namespace

bool floats_close(float x, float y) {
    float m = std::max(std::fabs(x), std::fabs(y));
    if (std::isnan(std::fabs(y))) {
        m = std::fabs(x);
    }
    return std::fabs(x - y) <= std::max(1.0f, m) * 0.0001f;
}

bool text_styles_equal(const TextStyle& a, const TextStyle& b) {
    if (!same_font(a, b) || a.font_name != b.font_name) {
        return false;
    }
    if (a.font_ref.has_value() != b.font_ref.has_value() ||
        (a.font_ref && !(*a.font_ref == *b.font_ref))) {
        return false;
    }
    if (!floats_close(a.font_size, b.font_size) || !floats_close(a.char_spacing, b.char_spacing) ||
        !floats_close(a.word_spacing, b.word_spacing) ||
        !floats_close(a.horizontal_scale, b.horizontal_scale) ||
        !floats_close(a.leading, b.leading) || !floats_close(a.rise, b.rise)) {
        return false;
    }
    if (a.render_mode != b.render_mode || !(a.fill_color == b.fill_color) ||
        !(a.stroke_color == b.stroke_color)) {
        return false;
    }
    if (!floats_close(a.fill_opacity, b.fill_opacity) ||
        !floats_close(a.line_width, b.line_width)) {
        return false;
    }
    if (a.marked_bold != b.marked_bold || a.marked_italic != b.marked_italic) {
        return false;
    }
    if (a.underline != b.underline || a.strike_out != b.strike_out ||
        a.synthetic_bold != b.synthetic_bold || a.synthetic_italic != b.synthetic_italic ||
        !(a.space_extra == b.space_extra) || a.substitute_font != b.substitute_font ||
        !optional_colors_equal(a.highlight, b.highlight) || a.script != b.script ||
        !exactly_equal(a.outline_thickness, b.outline_thickness)) {
        return false;
    }
    for (std::size_t i = 0; i < 4; ++i) {
        if (!floats_close(a.matrix[i], b.matrix[i])) {
            return false;
        }
    }
    return true;
}

std::uint64_t intern_text_style(StyleTable& table, TextStyle style) {
    for (std::size_t i = 0; i < table.size(); ++i) {
        if (text_styles_equal(table[i], style)) {
            return i;
        }
    }
    table.push_back(std::move(style));
    return table.size() - 1;
}

void compact_style_table(LayoutModel& model) {
    const std::size_t count = model.styles.size();
    std::vector<bool> used(count, false);
    if (count > 0) {
        used[0] = true;
    }
    for (const LayoutGlyph& glyph : model.glyphs) {
        if (glyph.style < count) {
            used[glyph.style] = true;
        }
    }
    for (const ParagraphFormat& paragraph : model.paragraphs) {
        if (paragraph.label_style && *paragraph.label_style < count) {
            used[*paragraph.label_style] = true;
        }
    }
    std::vector<std::uint64_t> renumber(count, 0);
    StyleTable kept;
    for (std::size_t i = 0; i < count; ++i) {
        if (used[i]) {
            renumber[i] = kept.size();
            kept.push_back(std::move(model.styles[i]));
        }
    }
    model.styles = std::move(kept);
    for (LayoutGlyph& glyph : model.glyphs) {
        if (glyph.style < count) {
            glyph.style = renumber[glyph.style];
        }
    }
    for (ParagraphFormat& paragraph : model.paragraphs) {
        if (paragraph.label_style) {
            if (*paragraph.label_style < count) {
                paragraph.label_style = renumber[*paragraph.label_style];
            } else {
                paragraph.label_style.reset();
            }
        }
    }
}

std::string glyphs_to_string(std::span<const LayoutGlyph> glyphs) {
    std::string text;
    text.reserve(glyphs.size());
    for (const LayoutGlyph& glyph : glyphs) {
        support::append_utf8(
            text, font_mapping::is_scalar_value(glyph.code_point) ? glyph.code_point : U'\uFFFD');
    }
    return text;
}

void remove_glyph_range(LayoutModel& model, std::size_t start, std::size_t end) {
    end = std::min(end, model.glyphs.size());
    start = std::min(start, end);
    const std::size_t p = breaks_in(model.glyphs, 0, start);
    const std::size_t k = breaks_in(model.glyphs, start, end);
    model.glyphs.erase(
        model.glyphs.begin() + static_cast<std::ptrdiff_t>(start),
        model.glyphs.begin() + static_cast<std::ptrdiff_t>(end));
    const std::size_t first = std::min(p + 1, model.paragraphs.size());
    const std::size_t last = std::min(p + 1 + k, model.paragraphs.size());
    model.paragraphs.erase(
        model.paragraphs.begin() + static_cast<std::ptrdiff_t>(first),
        model.paragraphs.begin() + static_cast<std::ptrdiff_t>(last));
}

void convert_break_to_line_separator(LayoutModel& model, std::size_t index) {
    if (index >= model.glyphs.size()) {
        return;
    }
    const std::size_t p = breaks_in(model.glyphs, 0, index);
    LayoutGlyph& glyph = model.glyphs[index];
    const char32_t old = glyph.code_point;
    glyph.code_point = U'\u2028';
    glyph.source_advance.reset();
    if (old == 10 && p + 1 < model.paragraphs.size()) {
        model.paragraphs.erase(model.paragraphs.begin() + static_cast<std::ptrdiff_t>(p + 1));
    }
}

void insert_paragraph_copies(LayoutModel& model, std::size_t index, std::size_t count) {
    if (count == 0) {
        return;
    }
    const ParagraphFormat copy =
        index < model.paragraphs.size() ? model.paragraphs[index] : ParagraphFormat{};
    const std::size_t at = std::min(index + 1, model.paragraphs.size());
    model.paragraphs.insert(
        model.paragraphs.begin() + static_cast<std::ptrdiff_t>(at), count, copy);
}

bool font_word_spacing_applies(const std::shared_ptr<const fonts::PdfFont>& font) {
    if (!font) {
        return false;
    }
    const auto codes = font->encode(" ");
    if (!codes) {
        return false;
    }
    const auto glyphs = font->decode(*codes);
    return glyphs.size() == 1 && glyphs.front().is_word_space;
}

bool text_is_blank(std::string_view text) {
    // Read in place: this runs for every glyph of a page.
    if (text.empty()) {
        return false;
    }
    std::size_t pos = 0;
    while (pos < text.size()) {
        const auto byte = static_cast<unsigned char>(text[pos]);
        if (byte < 0x80) { // the ASCII white space is 9 to 13 and 32
            if (byte != ' ' && (byte < 9 || byte > 13)) {
                return false;
            }
            ++pos;
            continue;
        }
        if (!fonts::is_white_space_char(support::next_code_point(text, pos))) {
            return false;
        }
    }
    return true;
}

std::vector<std::pair<TextStyle, float>>
styles_with_counts(const StyleTable& table, const std::map<std::uint64_t, float>& values) {
    std::vector<std::pair<TextStyle, float>> out;
    for (const auto& [index, value] : values) {
        if (index < table.size()) {
            out.emplace_back(table[index], value);
        }
    }
    return out;
}

} // namespace quorvane::core::text_edit::layout
