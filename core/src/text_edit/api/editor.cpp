#include "core/src/text_edit/api/editor.hpp"

#include "core/src/text_edit/api/font_registry.hpp"
#include "core/src/text_edit/api/font_names.hpp"
#include "core/src/text_edit/layout/measure.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_map>
#include <variant>

namespace quorvane::core::text_edit::api {

namespace {

SummaryColor summary_color(const layout::TextColor& color) {
    return std::visit(
        [](const auto& c) -> SummaryColor {
            using T = std::decay_t<decltype(c)>;
            if constexpr (std::is_same_v<T, layout::GrayColor>) {
                return {0, {c.level, 0, 0, 0}};
            } else if constexpr (std::is_same_v<T, layout::RgbColor>) {
                return {1, {c.r, c.g, c.b, 0}};
            } else if constexpr (std::is_same_v<T, layout::CmykColor>) {
                return {2, {c.c, c.m, c.y, c.k}};
            } else {
                return {};
            }
        },
        color.value);
}

SummaryFontSource font_source_of(const std::shared_ptr<const fonts::PdfFont>& font) {
    if (const auto face = find_registered_font(font)) {
        if (const auto* builtin = std::get_if<BuiltinFaceKey>(&face->key().value)) {
            return {1, {}, builtin->family};
        }
        return {2, face->record() ? face->record()->family : std::string{}, 0};
    }
    return {0, font ? normalize_pdf_font_name(font->name()) : std::string{}, 0};
}

bool restricted_face(const std::shared_ptr<const fonts::PdfFont>& font) {
    const auto face = find_registered_font(font);
    return face && face->record() &&
           face->record()->embedding == font_mapping::EmbeddingPermission::PreviewPrint;
}

} // namespace

StyleSummary selection_style_summary(
    const TextEditor& editor, const layout::StyleTable& styles, std::uint64_t index) {
    const layout::TextStyle& style = styles[std::min<std::uint64_t>(index, styles.size() - 1)];
    const float user_unit = editor_user_unit(editor);
    StyleSummary out;
    const fonts::PdfFont* font = style.font.get();
    if (font != nullptr) {
        out.family_name = font->info().name.empty() ? std::string(font->name()) : font->info().name;
    }
    out.font_source = font_source_of(style.font);

    const auto [a, b, c, d] = style.matrix;
    const float len = std::sqrt(a * a + b * b);
    std::optional<float> h;
    if (std::isfinite(len) && len >= 1e-6F) {
        h = (a * d - b * c) / len;
    }
    const bool usable = h && std::isfinite(*h) && std::fabs(*h) >= 1e-6F;
    const float size =
        usable ? std::max(std::fabs(style.font_size * *h), 0.1F) : std::fabs(style.font_size);
    out.size = size * user_unit;
    const float x_scale = (usable ? len : 1.0F) * style.horizontal_scale;

    out.fill_color = summary_color(style.fill_color);
    if (style.render_mode == 1 || style.render_mode == 2) {
        out.stroke_color = summary_color(style.stroke_color);
    }
    if (out.stroke_color.kind != -1) {
        out.outline_thickness = style.outline_thickness.value_or(style.line_width) * user_unit;
        out.fill_and_stroke = style.render_mode == 2;
    }
    if (style.highlight) {
        out.highlight_color = summary_color(*style.highlight);
    }
    out.fill_rgb = layout::text_color_to_rgb(style.fill_color);
    const float x_factor = std::max(x_scale, 1e-6F) * user_unit;
    out.char_spacing = style.char_spacing * x_factor;
    const float word = layout::font_word_spacing_applies(style.font) ? style.word_spacing : 0.0F;
    out.word_spacing = (word + style.space_extra) * x_factor;
    out.horizontal_scale = style.horizontal_scale * 100.0F;
    out.opacity = style.fill_opacity;
    out.bold = (font != nullptr && font->info().bold) || style.synthetic_bold;
    out.italic = (font != nullptr && font->info().italic) || style.synthetic_italic;
    out.synthetic_bold = style.synthetic_bold;
    out.synthetic_italic = style.synthetic_italic;
    out.underline = style.underline;
    out.strike_out = style.strike_out;
    out.restricted_face = restricted_face(style.font);
    out.script = style.script;
    return out;
}

namespace {

constexpr float infinity = std::numeric_limits<float>::infinity();

void widen(std::array<float, 4>& bounds, const std::array<float, 4>& other) {
    // A NaN of `other` never replaces a number (std::min keeps its first
    // argument when the comparison is false).
    bounds[0] = std::min(bounds[0], other[0]);
    bounds[1] = std::min(bounds[1], other[1]);
    bounds[2] = std::max(bounds[2], other[2]);
    bounds[3] = std::max(bounds[3], other[3]);
}

DisplayQuad display_quad(const layout::ViewPlacement& page, const layout::DecorationQuad& quad) {
    DisplayQuad out;
    for (std::size_t i = 0; i < 4; ++i) {
        out.corners[i] = layout::page_to_view(page, quad.corners[i]);
    }
    out.rgb = layout::text_color_to_rgb(quad.decoration_color);
    out.opacity = quad.opacity;
    return out;
}

layout::StyleDrawing drawing_of(const StyleSummary& summary) {
    layout::StyleDrawing drawing;
    drawing.font_size = summary.size;
    drawing.fill_rgb = summary.fill_rgb;
    if (summary.stroke_color.kind != -1) {
        drawing.stroke_width = summary.outline_thickness;
    }
    return drawing;
}

} // namespace

EditorDisplayList build_editor_display_list(const TextEditor& editor) {
    const LineLayout& line_layout = compute_line_layout(editor);
    const layout::ComposedBlock& block = line_layout.composed;
    const layout::LayoutModel& shown =
        line_layout.scaled_model ? *line_layout.scaled_model : editor.content;
    const layout::ViewPlacement page = editor_page_placement(editor);
    const float user_unit = editor_user_unit(editor);

    const auto p0 = layout::page_to_view(page, block.origin);
    const auto p1 = layout::page_to_view(
        page, {block.origin[0] + block.x_axis[0], block.origin[1] + block.x_axis[1]});
    const std::array<float, 2> d{p1[0] - p0[0], p1[1] - p0[1]};
    const float length = std::max(std::hypot(d[0], d[1]), 1e-6F);

    std::unordered_map<std::uint64_t, layout::StyleDrawing> drawings;
    drawings.reserve(shown.styles.size());
    EditorDisplayList out;
    if (block.lines.empty()) {
        out.bounds = layout::page_rect_to_view(
            page, {block.bounds.min_x, block.bounds.min_y, block.bounds.max_x, block.bounds.max_y});
        return out;
    }
    out.lines.reserve(block.lines.size());
    out.bounds = {infinity, infinity, -infinity, -infinity};
    for (std::size_t l = 0; l < block.lines.size(); ++l) {
        const layout::ComposedLine& line = block.lines[l];
        DisplayLine shown_line;
        float top = 0;
        float bottom = 0;
        layout::DisplayContext context;
        context.out = &shown_line.items;
        context.model = &shown;
        context.line_top = &top;
        context.line_bottom = &bottom;
        context.block = &block;
        context.line = &line;
        context.drawings = &drawings;
        context.describe = [&](std::uint64_t style) {
            return drawing_of(selection_style_summary(editor, shown.styles, style));
        };
        context.user_unit = user_unit;
        context.placement = page;
        context.view_direction = {d[0] / length, d[1] / length};
        shown_line.items.reserve(line.runs.size() + 2);
        for (const layout::ComposedRun& run : line.runs) {
            layout::make_display_glyph_run(context, run);
        }
        if (line.hyphen) {
            layout::make_display_glyph_run(context, *line.hyphen);
        }
        if (line.label) {
            layout::make_display_glyph_run(context, *line.label);
            shown_line.list_label = std::move(shown_line.items.back());
            shown_line.items.pop_back();
        }
        if (line.runs.empty() && !shown.styles.empty()) {
            std::uint64_t style = 0;
            if (!shown.glyphs.empty()) {
                style = shown.glyphs[std::min<std::uint64_t>(line.first_glyph, shown.glyphs.size() - 1)]
                            .style;
            }
            const auto [t, b] =
                layout::style_vertical_extent(shown.styles[std::min(style, shown.styles.size() - 1)]);
            top = t;
            bottom = b;
        }
        for (const layout::DecorationQuad& quad : layout::collect_line_decorations(shown, block, l)) {
            auto& list = quad.kind == layout::DecorationKind::Highlight ? shown_line.backgrounds
                                                                         : shown_line.strokes;
            list.push_back(display_quad(page, quad));
        }
        shown_line.first_glyph = line.first_glyph;
        shown_line.end_glyph = line.end_glyph;
        shown_line.origin = layout::page_to_view(
            page,
            {block.origin[0] + line.x * block.x_axis[0] + line.baseline * block.y_axis[0],
             block.origin[1] + line.x * block.x_axis[1] + line.baseline * block.y_axis[1]});
        float start = line.x;
        if (line.label && (std::isnan(start) || line.label->x < start)) {
            start = line.label->x;
        }
        shown_line.bounds = layout::frame_rect_to_view_bounds(
            page,
            block.origin,
            block.x_axis,
            block.y_axis,
            {start, line.baseline + bottom, line.x + line.width, line.baseline + top});
        widen(out.bounds, shown_line.bounds);
        out.lines.push_back(std::move(shown_line));
    }
    return out;
}

} // namespace quorvane::core::text_edit::api
