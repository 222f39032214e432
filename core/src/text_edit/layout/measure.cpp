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

namespace {

std::size_t font_slot(MeasurementCache& cache, const std::shared_ptr<const fonts::PdfFont>& font) {
    for (std::size_t i = 0; i < cache.fonts.size(); ++i) {
        if (cache.fonts[i].font == font) {
            return i;
        }
    }
    cache.fonts.push_back(MeasurementCache::FontEntry{font, {}, {}});
    return cache.fonts.size() - 1;
}

MeasurementCache::StyleEntry&
style_entry(MeasurementCache& cache, std::uint64_t index, const TextStyle& style) {
    if (index >= cache.styles.size()) {
        cache.styles.resize(index + 1);
    }
    MeasurementCache::StyleEntry& entry = cache.styles[index];
    if (!entry.known) {
        entry.known = true;
        entry.horizontal_factor = style_metrics(style).horizontal_factor;
        entry.font = style.font ? font_slot(cache, style.font) : MeasurementCache::no_font;
    }
    return entry;
}

bool test_and_set(std::array<std::uint64_t, 2>& bits, char32_t ascii) {
    std::uint64_t& word = bits[ascii >> 6U];
    const std::uint64_t bit = std::uint64_t{1} << (ascii & 63U);
    const bool was = (word & bit) != 0;
    word |= bit;
    return was;
}

// measure_char_advance of an ASCII character from the tables.
Measurement measure_ascii_cached(
    MeasurementCache& cache, std::uint64_t index, const TextStyle& style, char32_t code_point) {
    MeasurementCache::StyleEntry& entry = style_entry(cache, index, style);
    if (!test_and_set(entry.seen, code_point)) {
        ++cache.entries;
    }
    const float h = entry.horizontal_factor;
    if (code_point == 10) {
        return Measurement{0, h, false};
    }
    if (entry.font == MeasurementCache::no_font) {
        return advance_in_style(style, code_point, h, FontAdvance{});
    }
    MeasurementCache::FontEntry& font = cache.fonts[entry.font];
    if (!test_and_set(font.known, code_point)) {
        font.ascii[code_point] = font_advance(*font.font, code_point);
    }
    return advance_in_style(style, code_point, h, font.ascii[code_point]);
}

// measure_char_advance of any other character through the maps.
Measurement measure_other_cached(
    MeasurementCache& cache, std::uint64_t index, const TextStyle& style, char32_t code_point) {
    const auto key = std::make_pair(index, code_point);
    if (const auto found = cache.others.find(key); found != cache.others.end()) {
        return found->second;
    }
    Measurement measurement;
    const float h = style_metrics(style).horizontal_factor;
    if (measures_zero(code_point)) {
        measurement = Measurement{0, h, false};
    } else if (!style.font) {
        measurement = advance_in_style(style, code_point, h, FontAdvance{});
    } else {
        (void)font_slot(cache, style.font); // holds the font the key points to
        const auto font_key = std::make_pair(style.font.get(), code_point);
        auto found = cache.font_advances.find(font_key);
        if (found == cache.font_advances.end()) {
            found =
                cache.font_advances.emplace(font_key, font_advance(*style.font, code_point)).first;
        }
        measurement = advance_in_style(style, code_point, h, found->second);
    }
    cache.others.emplace(key, measurement);
    ++cache.entries;
    return measurement;
}

} // namespace

void MeasurementCache::forget_styles() {
    styles.clear();
    others.clear();
    entries = 0;
}

Measurement measure_glyph_cached(const MeasureContext& context, std::size_t index) {
    const bool exists = index < context.glyphs.size();
    const char32_t c = exists ? context.glyphs[index].code_point : U' ';
    const std::uint64_t s = exists ? context.glyphs[index].style : 0;
    Measurement measurement;
    if (context.cache == nullptr) {
        measurement = measure_char_advance(context.styles[s], c);
    } else if (c < 0x80) {
        measurement = measure_ascii_cached(*context.cache, s, context.styles[s], c);
    } else {
        measurement = measure_other_cached(*context.cache, s, context.styles[s], c);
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

float measure_model_glyph(const LayoutModel& model, MeasurementCache* cache, std::size_t index) {
    return measure_glyph_cached(MeasureContext{model.glyphs, model.styles, cache}, index).advance;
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
