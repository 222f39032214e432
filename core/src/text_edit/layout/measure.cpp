#include "core/src/text_edit/layout/measure.hpp"

#include "core/src/font_mapping/glyph_names.hpp"
#include "core/src/support/utf8.hpp"
#include "core/src/text_edit/fonts/text_mapping.hpp"

#include <unicode/uchar.h>

#include <algorithm>
#include <cmath>

namespace quorvane::core::text_edit::layout {

namespace {

bool is_layout_white(char32_t ch) {
    if (ch < 0x80) {
        return (ch >= 9 && ch <= 13) || ch == U' ';
    }
    return fonts::is_white_space_char(ch);
}

void merge(Bounds& bounds, float x, float y) {
    if (!std::isnan(x)) {
        bounds.min_x = std::min(bounds.min_x, x);
        bounds.max_x = std::max(bounds.max_x, x);
    }
    if (!std::isnan(y)) {
        bounds.min_y = std::min(bounds.min_y, y);
        bounds.max_y = std::max(bounds.max_y, y);
    }
}

} // namespace

bool is_default_ignorable_char(char32_t ch) {
    if (ch < 0x80) {
        return false; // no ASCII character is; spares ICU a call per glyph
    }
    return u_hasBinaryProperty(static_cast<UChar32>(ch), UCHAR_DEFAULT_IGNORABLE_CODE_POINT);
}

StyleMetrics style_metrics(const TextStyle& style) {
    const auto [a, b, c, d] = style.matrix;
    const float r = std::sqrt(a * a + b * b);
    const float v = (a * d - b * c) / r;
    const bool degenerate =
        !std::isfinite(r) || r < 1e-6f || !std::isfinite(v) || std::fabs(v) < 1e-6f;
    if (degenerate) {
        return StyleMetrics{std::fabs(style.font_size), 0, style.horizontal_scale};
    }
    return StyleMetrics{
        std::max(std::fabs(style.font_size * v), 0.1f),
        std::fabs(v) * style.rise,
        r * style.horizontal_scale};
}

namespace {

bool measures_zero(char32_t code_point) {
    return code_point == 10 || code_point == U'\u2028' || is_default_ignorable_char(code_point);
}

FontAdvance font_advance(const fonts::PdfFont& font, char32_t code_point) {
    FontAdvance out;
    std::string text;
    support::append_utf8(text, font_mapping::is_scalar_value(code_point) ? code_point : U'\uFFFD');
    if (const auto bytes = font.encode(text)) {
        const auto glyphs = font.decode(*bytes);
        out.width = 0;
        for (const fonts::DecodedGlyph& glyph : glyphs) {
            out.width += glyph.width;
        }
        out.count = glyphs.empty() ? 1 : glyphs.size();
        out.word_space = glyphs.size() == 1 && glyphs.front().is_word_space;
    }
    return out;
}

Measurement
advance_in_style(const TextStyle& style, char32_t code_point, float h, const FontAdvance& font) {
    float extra = static_cast<float>(font.count) * style.char_spacing;
    if (font.word_space) {
        extra += style.word_spacing;
    }
    if (code_point == U' ') {
        extra += style.space_extra;
    }
    return Measurement{(style.font_size * font.width / 1000.0f + extra) * h, h, font.word_space};
}

} // namespace

Measurement measure_char_advance(const TextStyle& style, char32_t code_point) {
    const float h = style_metrics(style).horizontal_factor;
    if (measures_zero(code_point)) {
        return Measurement{0, h, false};
    }
    return advance_in_style(
        style, code_point, h, style.font ? font_advance(*style.font, code_point) : FontAdvance{});
}

Measurement
measure_char_advance_cached(const TextStyle& style, char32_t code_point, MeasurementCache& cache) {
    const float h = style_metrics(style).horizontal_factor;
    if (measures_zero(code_point)) {
        return Measurement{0, h, false};
    }
    if (!style.font) {
        return advance_in_style(style, code_point, h, FontAdvance{});
    }
    const auto key = std::make_pair(style.font.get(), code_point);
    auto found = cache.font_advances.find(key);
    if (found == cache.font_advances.end()) {
        if (std::find(cache.held_fonts.begin(), cache.held_fonts.end(), style.font) ==
            cache.held_fonts.end()) {
            cache.held_fonts.push_back(style.font);
        }
        found = cache.font_advances.emplace(key, font_advance(*style.font, code_point)).first;
    }
    return advance_in_style(style, code_point, h, found->second);
}

const Measurement* MeasurementCache::find(std::uint64_t style, char32_t code_point) const {
    if (style < flat_styles && code_point < 0x80) {
        const std::size_t slot = style * 0x80 + code_point;
        return slot < flat_known.size() && flat_known[slot] != 0 ? &flat[slot] : nullptr;
    }
    const auto found = others.find(std::make_pair(style, code_point));
    return found != others.end() ? &found->second : nullptr;
}

void MeasurementCache::insert(
    std::uint64_t style, char32_t code_point, const Measurement& measurement) {
    if (style < flat_styles && code_point < 0x80) {
        const std::size_t slot = style * 0x80 + code_point;
        if (slot >= flat_known.size()) {
            flat.resize((style + 1) * 0x80);
            flat_known.resize((style + 1) * 0x80, 0);
        }
        if (flat_known[slot] == 0) {
            flat[slot] = measurement;
            flat_known[slot] = 1;
            ++entries;
        }
        return;
    }
    if (others.emplace(std::make_pair(style, code_point), measurement).second) {
        ++entries;
    }
}

void MeasurementCache::forget_styles() {
    std::fill(flat_known.begin(), flat_known.end(), 0);
    others.clear();
    entries = 0;
}

Measurement measure_glyph_cached(const MeasureContext& context, std::size_t index) {
    const bool exists = index < context.glyphs.size();
    const char32_t c = exists ? context.glyphs[index].code_point : U' ';
    const std::uint64_t s = exists ? context.glyphs[index].style : 0;
    Measurement measurement;
    if (context.cache != nullptr) {
        if (const Measurement* found = context.cache->find(s, c)) {
            measurement = *found;
        } else {
            measurement = measure_char_advance_cached(context.styles[s], c, *context.cache);
            context.cache->insert(s, c, measurement);
        }
    } else {
        measurement = measure_char_advance(context.styles[s], c);
    }
    if (exists) {
        const auto& source = context.glyphs[index].source_advance;
        if (source && std::isfinite(*source) && !is_layout_white(c) &&
            !is_default_ignorable_char(c)) {
            measurement.advance = *source;
        }
    }
    return measurement;
}

void extend_bounds_with_span(
    Bounds& bounds,
    const LayoutToPage& mapping,
    const TextStyle& style,
    float x0,
    float x1,
    float baseline_y) {
    const StyleMetrics metrics = style_metrics(style);
    float ascent = 0;
    float descent = 0;
    if (style.font) {
        ascent = style.font->info().ascent;
        descent = style.font->info().descent;
    }
    const float ascent_factor = ascent > 0 ? ascent / 1000.0f : 0.75f;
    const float descent_factor = descent < 0 ? descent / 1000.0f : -0.25f;
    const float low = baseline_y + metrics.rise_offset + metrics.effective_size * descent_factor;
    const float high = baseline_y + metrics.rise_offset + metrics.effective_size * ascent_factor;
    for (const float x : {x0, x1}) {
        for (const float y : {low, high}) {
            merge(
                bounds,
                mapping.origin[0] + x * mapping.x_axis[0] + y * mapping.y_axis[0],
                mapping.origin[1] + x * mapping.x_axis[1] + y * mapping.y_axis[1]);
        }
    }
}

} // namespace quorvane::core::text_edit::layout
