#include "core/src/text_edit/api/range_style.hpp"

#include "core/src/error/problems.hpp"
#include "core/src/text_edit/api/editing_faces.hpp"
#include "core/src/text_edit/api/font_names.hpp"
#include "core/src/text_edit/fonts/font_class.hpp"
#include "core/src/text_edit/api/editor_fonts.hpp"
#include "core/src/text_edit/api/editor_text.hpp"
#include "core/src/text_edit/api/font_registry.hpp"
#include "core/src/text_edit/fonts/standard14.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvane::core::text_edit::api {

namespace {

// The common frame: one new style per old style met in the range.
StyleResult restyle(
    TextEditor& editor,
    std::uint64_t start,
    std::uint64_t end,
    const std::function<layout::TextStyle(const layout::TextStyle&)>& derive,
    bool font_operation = false) {
    if (auto checked = check_glyph_range(editor.content, start, end); !checked) {
        return checked;
    }
    layout::LayoutModel& content = editor.content;
    std::vector<std::optional<std::uint64_t>> cache(content.styles.size());
    for (std::uint64_t i = start; i < end; ++i) {
        layout::LayoutGlyph& glyph = content.glyphs[i];
        const std::uint64_t old = glyph.style;
        if (old >= cache.size()) {
            continue;
        }
        if (!cache[old]) {
            cache[old] = layout::intern_text_style(content.styles, derive(content.styles[old]));
        }
        if (*cache[old] != old) {
            glyph.source_advance.reset();
        }
        glyph.style = *cache[old];
    }
    layout::compact_style_table(content);
    discard_editor_layout(editor);
    if (font_operation) {
        assign_fallback_fonts(editor, start, end);
    }
    return {};
}

struct MatrixScales {
    std::optional<float> h{}; // present when good
    float x = 1;
};

MatrixScales matrix_scales(const layout::TextStyle& style) {
    const auto [a, b, c, d] = style.matrix;
    const float len = std::sqrt(a * a + b * b);
    MatrixScales out;
    if (std::isfinite(len) && len >= 1e-6F) {
        const float h = (a * d - b * c) / len;
        if (std::isfinite(h) && std::fabs(h) >= 1e-6F) {
            out.h = h;
        }
    }
    out.x = (out.h ? len : 1.0F) * style.horizontal_scale;
    return out;
}

float clamp_component(float value) {
    return std::isfinite(value) ? std::clamp(value, 0.0F, 1.0F) : 0.0F;
}

bool stroking_mode(std::uint8_t mode) {
    return mode == 1 || mode == 2 || mode == 5 || mode == 6;
}

std::uint8_t font_class(const fonts::FontInfo& info) { return fonts::substitute_font_class(info); }

bool contains_any(std::string_view text, std::initializer_list<std::string_view> words) {
    return std::any_of(words.begin(), words.end(), [&](std::string_view w) {
        return text.find(w) != std::string_view::npos;
    });
}

layout::TextStyle with_face(const layout::TextStyle& s, std::shared_ptr<const fonts::PdfFont> face, const PageFontSource* source) {
    layout::TextStyle out = style_with_font(s, std::move(face), source);
    out.synthetic_bold = false;
    out.synthetic_italic = false;
    return out;
}

layout::TextStyle synthesised(const layout::TextStyle& s, bool bold, bool italic, bool fb, bool fi) {
    layout::TextStyle out = s;
    out.synthetic_bold = bold && !fb;
    out.synthetic_italic = italic && !fi;
    return out;
}

} // namespace

layout::TextColor simple_color_to_text_color(const SimpleColor& color) {
    const auto& c = color.components;
    switch (color.kind) {
    case 0:
        return layout::TextColor{layout::GrayColor{clamp_component(c[0])}};
    case 2:
        return layout::TextColor{layout::CmykColor{
            clamp_component(c[0]), clamp_component(c[1]), clamp_component(c[2]), clamp_component(c[3])}};
    default:
        return layout::TextColor{
            layout::RgbColor{clamp_component(c[0]), clamp_component(c[1]), clamp_component(c[2])}};
    }
}

std::optional<std::uint8_t> embedded_class_of_font_name(const fonts::FontInfo& info) {
    std::string lower = info.name;
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    if (contains_any(lower, {"calibri", "carlito", "cambria", "caladea", "courier", "mono", "consolas", "cousine"}) ||
        contains_any(lower, {"arial", "helvetica", "arimo", "liberation", "times", "tinos", "noto"}) ||
        info.fixed_pitch) {
        return font_class(info);
    }
    return std::nullopt;
}

layout::TextStyle style_with_embedded_face(const layout::TextStyle& style, bool bold, bool italic) {
    const fonts::FontInfo info = style.font ? style.font->info() : fonts::FontInfo{};
    if (auto face = embedded_fallback_font(FaceKey{BuiltinFaceKey{bold, italic, font_class(info)}})) {
        layout::TextStyle out = with_face(style, std::move(face), nullptr);
        out.substitute_font = true;
        return out;
    }
    return style;
}

namespace {

// A face of the family of a font the editor loaded itself, in the wanted
// weight and slant: another installed face of its family, or the embedded
// family it belongs to.
std::optional<layout::TextStyle> registered_family_face(
    const TextEditor& editor,
    const layout::TextStyle& s,
    const SubstituteFontFace& face,
    bool tb,
    bool ti) {
    FontChoice choice;
    if (face.record()) {
        choice.kind = FontChoice::Kind::InstalledFamily;
        choice.family = face.record()->family;
    } else {
        choice.kind = FontChoice::Kind::EmbeddedFamily;
        const auto* builtin = std::get_if<BuiltinFaceKey>(&face.key().value);
        choice.embedded_class = builtin != nullptr ? builtin->family : 0;
    }
    const auto candidates = resolve_font_for_family_request(
        editor_page_font_sources(editor), editor_catalogue_fonts(editor), choice);
    if (!candidates) {
        return std::nullopt;
    }
    layout::TextStyle out = apply_font_candidate_to_style(*candidates, s, tb, ti);
    if (s.substitute_font && (out.synthetic_bold || out.synthetic_italic)) {
        if (const auto cls = embedded_class_of_font_name(face.info())) {
            if (auto embedded = embedded_fallback_font(FaceKey{BuiltinFaceKey{tb, ti, *cls}})) {
                out = with_face(s, std::move(embedded), nullptr);
            }
        }
    }
    out.substitute_font = s.substitute_font;
    return out;
}

// An installed face of the font's family or of its stand-ins that shows the
// wanted weight and slant without synthesis, already loaded for editing.
std::shared_ptr<const fonts::PdfFont> installed_family_face(const fonts::FontInfo& info, bool tb, bool ti) {
    for (const std::string& family : fallback_family_candidates(info.name)) {
        const auto installed = find_installed_family(family);
        if (!installed || installed->faces.empty()) {
            continue;
        }
        const font_mapping::InstalledFace* face = closest_installed_face(installed->faces, tb, ti);
        if (face == nullptr || !needs_no_synthesis(*face, tb, ti)) {
            continue;
        }
        if (auto loaded = lookup_face(FaceKey{InstalledFaceKey{face->path, face->face_index}})) {
            return loaded;
        }
    }
    return nullptr;
}

layout::TextStyle new_font_style(
    const TextEditor& editor,
    const layout::TextStyle& s,
    const std::vector<PageFontSource>& sources,
    std::uint8_t bold,
    std::uint8_t italic) {
    const fonts::FontInfo info = s.font ? s.font->info() : fonts::FontInfo{};
    const bool fb = info.bold;
    const bool fi = info.italic;
    const bool sb = s.synthetic_bold;
    const bool si = s.synthetic_italic;
    const bool tb = bold <= 1 ? bold == 1 : (fb || sb);
    const bool ti = italic <= 1 ? italic == 1 : (fi || si);
    if ((sb || fb) == tb && (si || fi) == ti) {
        return s;
    }
    if (fb == tb && fi == ti) {
        return synthesised(s, false, false, fb, fi);
    }
    const auto matching_source = [&](const auto& same_family) -> const PageFontSource* {
        for (const PageFontSource& source : sources) {
            if (!source.reference || !source.font) {
                continue;
            }
            const fonts::FontInfo& other = source.font->info();
            if (other.bold == tb && other.italic == ti && same_family(other)) {
                return &source;
            }
        }
        return nullptr;
    };
    if (const auto registered = find_registered_font(s.font)) {
        if (s.substitute_font) {
            const std::uint8_t cls = font_class(info);
            if (const PageFontSource* source = matching_source(
                    [&](const fonts::FontInfo& other) { return font_class(other) == cls; })) {
                layout::TextStyle out = with_face(s, source->font, source);
                out.substitute_font = false;
                return out;
            }
        }
        if (auto resolved = registered_family_face(editor, s, *registered, tb, ti)) {
            return *resolved;
        }
        return synthesised(s, tb, ti, fb, fi);
    }
    const bool may_synthesise =
        !(!tb && fb) && !(!ti && fi) && !(tb && !fb && s.font && s.font->is_type3());
    if (may_synthesise && (sb || si)) {
        return synthesised(s, tb, ti, fb, fi);
    }
    const std::string key = parse_style_words_from_font_name(info.name);
    if (const PageFontSource* source = matching_source([&](const fonts::FontInfo& other) {
            return parse_style_words_from_font_name(other.name) == key;
        })) {
        return with_face(s, source->font, source);
    }
    std::shared_ptr<const fonts::PdfFont> face = installed_family_face(info, tb, ti);
    if (!face) {
        if (const auto cls = embedded_class_of_font_name(info)) {
            face = embedded_fallback_font(FaceKey{BuiltinFaceKey{tb, ti, *cls}});
        }
    }
    if (face) {
        layout::TextStyle out = with_face(s, std::move(face), nullptr);
        out.substitute_font = true;
        return out;
    }
    return may_synthesise ? synthesised(s, tb, ti, fb, fi) : style_with_embedded_face(s, tb, ti);
}

// Turning bold off also removes the thin stroke in the fill colour that
// draws a bold look with a regular face.
void remove_stroked_bold(layout::TextStyle& style) {
    if (style.render_mode != 2 || !(style.stroke_color == style.fill_color)) {
        return;
    }
    const MatrixScales scales = matrix_scales(style);
    const float e = scales.h ? std::max(std::fabs(style.font_size * *scales.h), 0.1F)
                             : std::fabs(style.font_size);
    const float w = style.outline_thickness.value_or(style.line_width);
    if (e > 0 && w >= 0.01F * e && w <= 0.06F * e) {
        style.render_mode = 0;
        style.outline_thickness.reset();
    }
}

} // namespace

StyleResult set_font_on_range(
    TextEditor& editor, std::uint64_t start, std::uint64_t end, std::uint8_t bold, std::uint8_t italic) {
    const std::vector<PageFontSource> sources = editor_page_font_sources(editor);
    return restyle(
        editor,
        start,
        end,
        [&](const layout::TextStyle& s) {
            layout::TextStyle out = new_font_style(editor, s, sources, bold, italic);
            const bool was_bold = (s.font && s.font->info().bold) || s.synthetic_bold;
            if (bold == 0 && was_bold) {
                remove_stroked_bold(out);
            }
            return out;
        },
        true);
}

StyleResult
apply_style_to_range(TextEditor& editor, std::uint64_t start, std::uint64_t end, const FontChoice& choice) {
    if (auto checked = check_glyph_range(editor.content, start, end); !checked) {
        return checked;
    }
    const auto candidates = resolve_font_for_family_request(
        editor_page_font_sources(editor), editor_catalogue_fonts(editor), choice);
    if (!candidates) {
        return std::unexpected(candidates.error());
    }
    return restyle(
        editor,
        start,
        end,
        [&](const layout::TextStyle& s) {
            const fonts::FontInfo info = s.font ? s.font->info() : fonts::FontInfo{};
            return apply_font_candidate_to_style(
                *candidates, s, info.bold || s.synthetic_bold, s.synthetic_italic || info.italic);
        },
        true);
}

StyleResult set_font_size_on_range(TextEditor& editor, std::uint64_t start, std::uint64_t end, float size) {
    if (!(size > 0) || !std::isfinite(size) || size > 10000) {
        return std::unexpected(invalid_edit_value(fmt::format("corps invalide : {}", error::float_text(size))));
    }
    const float v = size / editor_user_unit(editor);
    return restyle(editor, start, end, [&](const layout::TextStyle& s) {
        layout::TextStyle out = s;
        const MatrixScales scales = matrix_scales(s);
        if (!scales.h) {
            return out;
        }
        out.font_size = std::isnan(s.font_size) ? s.font_size
                                                : std::copysign(v / std::fabs(*scales.h), s.font_size);
        if (s.script == 1) {
            out.rise = std::fabs(out.font_size) * 0.35F / 0.65F;
        } else if (s.script == 2) {
            out.rise = std::fabs(out.font_size) * -0.15F / 0.65F;
        }
        return out;
    });
}

StyleResult set_text_color_on_range(
    TextEditor& editor, std::uint64_t start, std::uint64_t end, const SimpleColor& color) {
    const layout::TextColor t = simple_color_to_text_color(color);
    return restyle(editor, start, end, [&](const layout::TextStyle& s) {
        layout::TextStyle out = s;
        if (stroking_mode(s.render_mode) && s.stroke_color == s.fill_color) {
            out.stroke_color = t;
        }
        out.fill_color = t;
        return out;
    });
}

StyleResult set_underline_on_range(TextEditor& editor, std::uint64_t start, std::uint64_t end, bool on) {
    return restyle(editor, start, end, [&](const layout::TextStyle& s) {
        layout::TextStyle out = s;
        out.underline = on;
        return out;
    });
}

StyleResult set_strike_on_range(TextEditor& editor, std::uint64_t start, std::uint64_t end, bool on) {
    return restyle(editor, start, end, [&](const layout::TextStyle& s) {
        layout::TextStyle out = s;
        out.strike_out = on;
        return out;
    });
}

StyleResult set_script_on_range(
    TextEditor& editor, std::uint64_t start, std::uint64_t end, ScriptPosition position) {
    const auto p = static_cast<std::uint8_t>(position);
    return restyle(editor, start, end, [&](const layout::TextStyle& s) {
        layout::TextStyle out = s;
        if (s.script == p) {
            return out;
        }
        const float m = s.script != 0 ? s.font_size / 0.65F : s.font_size;
        out.font_size = p != 0 ? m * 0.65F : m;
        out.rise = p == 1 ? std::fabs(m) * 0.35F : p == 2 ? std::fabs(m) * -0.15F : 0.0F;
        out.script = p;
        return out;
    });
}

namespace {

std::expected<void, error::CoreError> check_spacing(float value) {
    if (!std::isfinite(value) || std::fabs(value) > 1000) {
        return std::unexpected(
            invalid_edit_value(fmt::format("espacement invalide : {}", error::float_text(value))));
    }
    return {};
}

} // namespace

StyleResult set_char_spacing_on_range(TextEditor& editor, std::uint64_t start, std::uint64_t end, float value) {
    if (auto checked = check_spacing(value); !checked) {
        return checked;
    }
    const float v = value / editor_user_unit(editor);
    return restyle(editor, start, end, [&](const layout::TextStyle& s) {
        layout::TextStyle out = s;
        out.char_spacing = v / std::max(matrix_scales(s).x, 1e-6F);
        return out;
    });
}

StyleResult set_word_spacing_on_range(TextEditor& editor, std::uint64_t start, std::uint64_t end, float value) {
    if (auto checked = check_spacing(value); !checked) {
        return checked;
    }
    const float v = value / editor_user_unit(editor);
    return restyle(editor, start, end, [&](const layout::TextStyle& s) {
        layout::TextStyle out = s;
        const float w = v / std::max(matrix_scales(s).x, 1e-6F);
        if (layout::font_word_spacing_applies(s.font)) {
            out.space_extra = w - s.word_spacing;
        } else {
            out.word_spacing = 0;
            out.space_extra = w;
        }
        return out;
    });
}

StyleResult
set_horizontal_scale_on_range(TextEditor& editor, std::uint64_t start, std::uint64_t end, float percent) {
    const float k = percent / 100.0F;
    if (!std::isfinite(k) || !(k >= 0.01F) || k > 10) {
        return std::unexpected(
            invalid_edit_value(fmt::format("échelle invalide : {} %", error::float_text(percent))));
    }
    return restyle(editor, start, end, [&](const layout::TextStyle& s) {
        layout::TextStyle out = s;
        const float r = std::fabs(s.horizontal_scale) > 1e-6F ? s.horizontal_scale / k : 1.0F;
        out.char_spacing *= r;
        out.word_spacing *= r;
        out.space_extra *= r;
        out.horizontal_scale = k;
        return out;
    });
}

StyleResult set_outline_on_range(
    TextEditor& editor, std::uint64_t start, std::uint64_t end, const std::optional<TextOutline>& outline) {
    if (outline) {
        const float t = outline->thickness;
        if (!std::isfinite(t) || t < 0 || t > 100) {
            return std::unexpected(
                invalid_edit_value(fmt::format("épaisseur de contour invalide : {}", error::float_text(t))));
        }
    }
    const float user_unit = editor_user_unit(editor);
    return restyle(editor, start, end, [&](const layout::TextStyle& s) {
        if (!outline) {
            layout::TextStyle out = s;
            if (stroking_mode(out.render_mode)) {
                out.render_mode = 0;
            }
            out.outline_thickness.reset();
            return out;
        }
        layout::TextStyle out = s;
        if (s.font && s.font->is_type3()) {
            const fonts::FontInfo& info = s.font->info();
            out = style_with_embedded_face(
                s, info.bold || s.synthetic_bold, s.synthetic_italic || info.italic);
        }
        out.render_mode = outline->filled ? 2 : 1;
        out.stroke_color = simple_color_to_text_color(outline->color);
        out.outline_thickness = outline->thickness / user_unit;
        return out;
    });
}

StyleResult set_background_on_range(
    TextEditor& editor, std::uint64_t start, std::uint64_t end, const std::optional<SimpleColor>& color) {
    std::optional<layout::TextColor> background;
    if (color) {
        background = simple_color_to_text_color(*color);
    }
    return restyle(editor, start, end, [&](const layout::TextStyle& s) {
        layout::TextStyle out = s;
        out.highlight = background;
        return out;
    });
}

StyleResult set_opacity_on_range(TextEditor& editor, std::uint64_t start, std::uint64_t end, float opacity) {
    if (!std::isfinite(opacity)) {
        return std::unexpected(
            invalid_edit_value(fmt::format("opacité invalide : {}", error::float_text(opacity))));
    }
    return restyle(editor, start, end, [&](const layout::TextStyle& s) {
        layout::TextStyle out = s;
        out.fill_opacity = std::clamp(opacity, 0.0F, 1.0F);
        return out;
    });
}

} // namespace quorvane::core::text_edit::api
