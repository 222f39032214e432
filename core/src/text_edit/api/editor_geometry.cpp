#include "core/src/text_edit/api/editor_geometry.hpp"

#include "core/src/error/problems.hpp"
#include "core/src/text_edit/api/editor_fonts.hpp"
#include "core/src/text_edit/api/editor_text.hpp"
#include "core/src/text_edit/api/editing_faces.hpp"
#include "core/src/text_edit/api/font_registry.hpp"
#include "core/src/support/utf8.hpp"
#include "core/src/text_edit/layout/block_layout.hpp"

#include <fmt/format.h>

#include <cmath>

namespace quorvane::core::text_edit::api {

namespace {

std::array<float, 2> rotated(std::array<float, 2> p, float cosine, float sine) {
    return {p[0] * cosine - p[1] * sine, p[0] * sine + p[1] * cosine};
}

} // namespace

std::expected<void, error::CoreError> move_text_block(TextEditor& editor, float dx, float dy) {
    if (!std::isfinite(dx) || !std::isfinite(dy)) {
        return std::unexpected(invalid_edit_value("déplacement invalide"));
    }
    const layout::ViewPlacement page = editor_page_placement(editor);
    const auto from = layout::view_to_page(page, {0, 0});
    const auto to = layout::view_to_page(page, {dx, dy});
    editor.placement.origin[0] += to[0] - from[0];
    editor.placement.origin[1] += to[1] - from[1];
    discard_editor_layout(editor);
    return {};
}

std::expected<void, error::CoreError>
set_text_block_frame_height(TextEditor& editor, bool fixed, float height) {
    if (fixed) {
        if (!(height > 0)) {
            return std::unexpected(
                invalid_edit_value(fmt::format("hauteur invalide : {}", error::float_text(height))));
        }
        if (height > 2000) { // +∞ included
            return std::unexpected(invalid_edit_value(
                fmt::format("{} invalide : {}", "hauteur du cadre", error::float_text(height))));
        }
        const float page_height = height / editor_user_unit(editor);
        if (editor.placement.max_height && *editor.placement.max_height == page_height) {
            return {};
        }
        editor.placement.max_height = page_height;
    } else {
        if (!editor.placement.max_height) {
            return {};
        }
        editor.placement.max_height.reset();
    }
    discard_editor_layout(editor);
    return {};
}

std::expected<void, error::CoreError> rotate_text_block(TextEditor& editor, float angle) {
    if (!std::isfinite(angle)) {
        return std::unexpected(
            invalid_edit_value(fmt::format("rotation invalide : {}", error::float_text(angle))));
    }
    if (std::fabs(angle) < 1e-4F) {
        return {};
    }
    // Every page rotation maps page space to the view with its orientation
    // reversed (the view's y runs downwards), so a counter-clockwise turn on
    // screen is a counter-clockwise turn of the page.
    const float theta = angle * 0.017453292F;
    const float cosine = std::cos(theta);
    const float sine = std::sin(theta);
    const layout::ComposedBlock& block = compute_line_layout(editor).composed;
    const float top = block.top;
    const float bottom =
        editor.placement.max_height ? top - *editor.placement.max_height : block.bottom;
    const auto& o = block.origin;
    const auto& u = block.x_axis;
    const auto& v = block.y_axis;
    const float w = editor.placement.width / 2.0F;
    const float h = (top + bottom) / 2.0F;
    const std::array<float, 2> centre{o[0] + w * u[0] + h * v[0], o[1] + w * u[1] + h * v[1]};
    const auto offset = rotated({o[0] - centre[0], o[1] - centre[1]}, cosine, sine);
    editor.placement.origin = {centre[0] + offset[0], centre[1] + offset[1]};
    editor.placement.x_axis = rotated(u, cosine, sine);
    editor.placement.y_axis = rotated(v, cosine, sine);
    for (layout::TextStyle& style : editor.content.styles) {
        auto& m = style.matrix;
        const auto ab = rotated({m[0], m[1]}, cosine, sine);
        const auto cd = rotated({m[2], m[3]}, cosine, sine);
        m = {ab[0], ab[1], cd[0], cd[1]};
    }
    discard_editor_layout(editor);
    return {};
}

float editor_direction_angle(const TextEditor& editor) {
    return layout::page_direction_angle(
        editor_page_placement(editor),
        editor.placement.origin,
        editor.placement.x_axis,
        editor.placement.y_axis);
}

BlockViewPlacement text_block_view_placement(const TextEditor& editor) {
    const LineLayout& line_layout = compute_line_layout(editor);
    const layout::ComposedBlock& block = line_layout.composed;
    const layout::ViewPlacement page = editor_page_placement(editor);
    const float user_unit = editor_user_unit(editor);
    const auto& o = block.origin;
    const auto p0 = layout::page_to_view(page, o);
    const auto p1 = layout::page_to_view(page, {o[0] + block.x_axis[0], o[1] + block.x_axis[1]});
    const auto p2 = layout::page_to_view(page, {o[0] + block.y_axis[0], o[1] + block.y_axis[1]});
    const auto unit = [](std::array<float, 2> d) {
        const float length = std::max(std::hypot(d[0], d[1]), 1e-6F);
        return std::array<float, 2>{d[0] / length, d[1] / length};
    };
    BlockViewPlacement out;
    if (editor.placement.max_height) {
        out.fixed_height = *editor.placement.max_height * user_unit;
    }
    out.origin = p0;
    out.advance = unit({p1[0] - p0[0], p1[1] - p0[1]});
    out.line_up = unit({p2[0] - p0[0], p2[1] - p0[1]});
    out.width = editor.placement.width * user_unit;
    out.top = block.top * user_unit;
    out.bottom = block.bottom * user_unit;
    out.fit_scale = block.scale;
    out.angle = editor_direction_angle(editor);
    out.flags = block.overflow ? 1 : 0;
    return out;
}

layout::LayoutModel detach_content_from_source(const layout::LayoutModel& content) {
    layout::LayoutModel out = content;
    auto& glyphs = out.glyphs;
    std::size_t i = 0;
    while (i < glyphs.size()) {
        if (!glyphs[i].source_line) {
            ++i;
            continue;
        }
        std::size_t end = i + 1;
        while (end < glyphs.size() && glyphs[end].source_line == glyphs[i].source_line &&
               glyphs[end].source_run == glyphs[i].source_run &&
               glyphs[end].source_glyph == glyphs[i].source_glyph) {
            ++end;
        }
        for (std::size_t g = i; g < end; ++g) {
            glyphs[g].source_line.reset();
            if (end - i > 1) {
                glyphs[g].source_advance.reset();
            }
        }
        i = end;
    }
    return out;
}

layout::LayoutModel portable_editor_content(const layout::LayoutModel& content) {
    std::vector<std::string> texts(content.styles.size());
    for (const layout::LayoutGlyph& glyph : content.glyphs) {
        if (glyph.style < texts.size()) {
            support::append_utf8(texts[glyph.style], glyph.code_point);
        }
    }
    layout::LayoutModel out = content;
    for (std::size_t i = 0; i < out.styles.size(); ++i) {
        layout::TextStyle& style = out.styles[i];
        std::shared_ptr<const SubstituteFontFace> replacement;
        if (!style.font_ref && !find_registered_font(style.font)) {
            const fonts::FontInfo info = style.font ? style.font->info() : fonts::FontInfo{};
            const EmbeddedClassChoice choice = choose_embedded_class_for_text(info, texts[i]);
            replacement =
                embedded_fallback_font(FaceKey{BuiltinFaceKey{choice.bold, choice.italic, choice.family}});
        }
        const auto device = [](const layout::TextColor& colour) {
            if (!std::holds_alternative<layout::NamedColor>(colour.value)) {
                return colour;
            }
            const auto rgb = layout::text_color_to_rgb(colour);
            return layout::TextColor{layout::RgbColor{rgb[0], rgb[1], rgb[2]}};
        };
        style.fill_color = device(style.fill_color);
        style.stroke_color = device(style.stroke_color);
        style.font_name.clear();
        if (replacement) {
            const fonts::FontInfo old = style.font ? style.font->info() : fonts::FontInfo{};
            style.synthetic_bold = (style.synthetic_bold || old.bold) && !replacement->info().bold;
            style.synthetic_italic = (style.synthetic_italic || old.italic) && !replacement->info().italic;
            style.font = std::move(replacement);
            style.font_ref.reset();
            style.substitute_font = true;
        }
    }
    return out;
}

} // namespace quorvane::core::text_edit::api
