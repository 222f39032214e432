#include "core/src/text_edit/api/conversion_text.hpp"

#include "core/src/text_edit/api/font_names.hpp"
#include "core/src/text_edit/fonts/text_mapping.hpp"

#include <algorithm>
#include <array>
#include <string_view>
#include <cmath>

namespace quorvane::core::text_edit::api {

std::optional<SizedFragment> next_sized_fragment(SizedFragmentCursor& cursor) {
    while (cursor.position < cursor.fragments.size()) {
        const RunFragment& fragment = cursor.fragments[cursor.position++];
        if (fragment.run >= cursor.runs.size()) {
            continue;
        }
        const layout::InterpretedRun& run = cursor.runs[fragment.run];
        const auto& [a, b, c, d] = run.matrix;
        const float length = std::hypot(a, b);
        if (!std::isfinite(length) || length < 1e-6F) {
            continue;
        }
        const float h = (a * d - b * c) / length;
        if (!std::isfinite(h) || std::fabs(h) < 1e-6F) {
            continue;
        }
        if (fragment.end_glyph < fragment.first_glyph || fragment.end_glyph > run.glyphs.size()) {
            continue;
        }
        SizedFragment out;
        out.size = std::max(std::fabs(h * run.style.font_size), 0.1F) * cursor.unit_scale;
        for (std::uint64_t g = fragment.first_glyph; g < fragment.end_glyph; ++g) {
            if (!run.glyphs[g].text.empty() && !layout::text_is_blank(run.glyphs[g].text)) {
                ++out.ink_glyphs;
            }
        }
        return out;
    }
    return std::nullopt;
}

namespace {

constexpr std::array<std::string_view, 6> embedded_family_names{
    "Liberation Sans", "Liberation Serif", "Liberation Mono", "Carlito", "Caladea", "Noto Sans"};

std::uint8_t colour_byte(float value) {
    if (!std::isfinite(value)) {
        return 0;
    }
    return static_cast<std::uint8_t>(std::clamp(std::round(std::clamp(value, 0.0F, 1.0F) * 255.0F), 0.0F, 255.0F));
}

} // namespace

convert::RunStyle classify_font_family_for_conversion(const StyleSummary& summary) {
    convert::RunStyle style;
    style.family_name = normalize_pdf_font_name(summary.family_name);
    if (style.family_name.empty() || fonts::is_white_space_text(style.family_name)) {
        const SummaryFontSource& source = summary.font_source;
        style.family_name = source.tag == 1 && source.family < embedded_family_names.size()
                                ? std::string(embedded_family_names[source.family])
                                : source.name;
    }
    std::string lower = summary.family_name;
    std::ranges::transform(lower, lower.begin(), [](unsigned char c) {
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : static_cast<char>(c);
    });
    style.monospace = std::ranges::any_of(std::array<std::string_view, 5>{"mono", "courier", "consol", "menlo", "code"},
                                          [&](std::string_view word) { return lower.find(word) != std::string::npos; });
    const float size = summary.size;
    style.size = std::isfinite(size) && size > 0 ? std::round(2 * size) / 2 : 0;
    style.exact_size = std::isfinite(size) ? std::max(size, 0.0F) : 0;
    const float spacing = summary.char_spacing;
    style.letter_spacing = std::isfinite(spacing) && std::fabs(spacing) >= 0.05F ? std::round(spacing * 10) / 10 : 0;
    style.bold = summary.bold;
    style.italic = summary.italic;
    style.underline = summary.underline;
    style.strike = summary.strike_out;
    style.script = summary.script;
    style.rgb = {colour_byte(summary.fill_rgb[0]), colour_byte(summary.fill_rgb[1]), colour_byte(summary.fill_rgb[2])};
    return style;
}

} // namespace quorvane::core::text_edit::api
