#include "core/src/text_edit/layout/display.hpp"

#include "core/src/text_edit/fonts/text_mapping.hpp"
#include "core/src/text_edit/layout/measure.hpp"

#include <algorithm>
#include <cmath>

namespace quorvane::core::text_edit::layout {

namespace {

std::array<float, 2> layout_to_page(const ComposedBlock& block, float x, float y) {
    return {
        block.origin[0] + x * block.x_axis[0] + y * block.y_axis[0],
        block.origin[1] + x * block.x_axis[1] + y * block.y_axis[1],
    };
}

struct LineDecoration {
    TextColor colour{};
    float x0 = 0;
    float x1 = 0;
    float y0 = 0;
    float y1 = 0;
    float opacity = 1;
    DecorationKind kind = DecorationKind::Underline;
};

void add_merged(std::vector<LineDecoration>& list, LineDecoration next) {
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        if (it->kind != next.kind) {
            continue;
        }
        if (std::fabs(it->x1 - next.x0) <= 0.01F && std::fabs(it->y0 - next.y0) <= 0.01F &&
            std::fabs(it->y1 - next.y1) <= 0.01F && it->colour == next.colour &&
            std::fabs(it->opacity - next.opacity) <= 0.01F) {
            it->x1 = next.x1;
            return;
        }
        break; // only the last decoration of the kind is looked at
    }
    list.push_back(std::move(next));
}

bool counts_as_visible(char32_t ch) {
    return !fonts::is_white_space_char(ch) || ch == 0xA0 || ch == 0x2007 || ch == 0x202F;
}

} // namespace

float ascent_factor(const TextStyle& style) {
    const float ascent = style.font ? style.font->info().ascent : 0;
    return ascent >= 300 && ascent <= 2000 ? ascent / 1000.0F : 0.75F;
}

float descent_factor(const TextStyle& style) {
    const float descent = style.font ? style.font->info().descent : 0;
    return descent >= -1000 && descent <= -50 ? descent / 1000.0F : -0.25F;
}

FittedComposition compose_with_fit(
    const LayoutModel& model,
    std::uint32_t shrink_to_fit,
    float fit_scale,
    const BlockFrame& frame) {
    FittedComposition out;
    out.composed = compose_paragraph_lines(model, frame);
    if (frame.fit_allowed != 1 || !out.composed.overflow) {
        out.composed.scale = 1.0F;
        return out;
    }
    const auto fits = [&](float s) { return fits_at_scale(model, frame, s); };
    float low = 0;
    float high = 1.0F;
    bool searched = false;
    if (shrink_to_fit != 0 && fit_scale >= 0.1F && fit_scale < 1.0F) {
        if (fits(fit_scale)) {
            low = fit_scale;
            const float above = std::min(fit_scale + 0.004F, 1.0F);
            if (!fits(above)) {
                high = above;
            }
            searched = true;
        } else {
            high = fit_scale;
        }
    }
    if (!searched) {
        if (!fits(0.1F)) {
            auto [composed, scaled] = compose_at_scale(model, frame, 0.1F);
            composed.scale = 0.1F;
            return FittedComposition{std::move(composed), std::move(scaled)};
        }
        low = 0.1F;
    }
    while (high - low > 0.002F) {
        const float middle = (low + high) * 0.5F;
        (fits(middle) ? low : high) = middle;
    }
    const float scale = std::max(std::floor(low * 1000.0F) / 1000.0F, 0.1F);
    auto [composed, scaled] = compose_at_scale(model, frame, scale);
    composed.scale = scale;
    return FittedComposition{std::move(composed), std::move(scaled)};
}

const FittedComposition& ensure_fitted_composition(
    FittedSlot& slot,
    const LayoutModel& model,
    std::uint32_t shrink_to_fit,
    float fit_scale,
    const BlockFrame& frame) {
    const std::lock_guard lock(slot.mutex);
    if (!slot.value) {
        slot.value = compose_with_fit(model, shrink_to_fit, fit_scale, frame);
    }
    return *slot.value;
}

std::array<float, 2> style_vertical_extent(const TextStyle& style) {
    const StyleMetrics metrics = style_metrics(style);
    return {
        ascent_factor(style) * metrics.effective_size + metrics.rise_offset,
        descent_factor(style) * metrics.effective_size + metrics.rise_offset,
    };
}

void make_display_glyph_run(const DisplayContext& context, const ComposedRun& run) {
    const TextStyle& style = context.model->styles[run.style];
    const auto [top, bottom] = style_vertical_extent(style);
    if (!std::isnan(top)) {
        *context.line_top = std::max(*context.line_top, top);
    }
    if (!std::isnan(bottom)) {
        *context.line_bottom = std::min(*context.line_bottom, bottom);
    }
    const StyleMetrics metrics = style_metrics(style);
    const auto start =
        layout_to_page(*context.block, run.x, context.line->baseline + metrics.rise_offset);
    auto found = context.drawings->find(run.style);
    if (found == context.drawings->end()) {
        found = context.drawings->emplace(run.style, context.describe(run.style)).first;
    }
    const StyleDrawing& drawing = found->second;
    DisplayGlyphRun out;
    out.text = run.text;
    out.advances = run.advances;
    for (float& advance : out.advances) {
        advance *= context.user_unit;
    }
    out.drawing = drawing;
    out.first_glyph = run.first_glyph;
    out.end_glyph = run.end_glyph;
    out.view_position = page_to_view(context.placement, start);
    out.direction = context.view_direction;
    out.font_size = drawing.font_size;
    out.horizontal_scale = style.horizontal_scale;
    out.fill_rgb = drawing.fill_rgb;
    out.skew = style.synthetic_italic ? 0.21255656F : 0.0F;
    const float bold =
        style.synthetic_bold ? metrics.effective_size * 0.028571429F * context.user_unit : 0.0F;
    const float stroke = drawing.stroke_width.value_or(0.0F);
    out.stroke_width = std::max(std::isnan(bold) ? 0.0F : bold, std::isnan(stroke) ? 0.0F : stroke);
    out.fill_opacity = style.fill_opacity;
    context.out->push_back(std::move(out));
}

std::vector<DecorationQuad> collect_line_decorations(
    const LayoutModel& model, const ComposedBlock& block, std::size_t line_index) {
    if (line_index >= block.lines.size()) {
        return {};
    }
    const ComposedLine& line = block.lines[line_index];
    const bool any = std::any_of(line.runs.begin(), line.runs.end(), [&](const ComposedRun& run) {
        if (run.style >= model.styles.size()) {
            return false;
        }
        const TextStyle& style = model.styles[run.style];
        return style.underline || style.strike_out || style.highlight.has_value();
    });
    if (!any) {
        return {};
    }
    std::uint64_t visible_end = 0;
    bool has_visible = false;
    for (const ComposedRun& run : line.runs) {
        for (std::uint64_t g = run.first_glyph; g < run.end_glyph && g < model.glyphs.size(); ++g) {
            if (counts_as_visible(model.glyphs[g].code_point)) {
                visible_end = std::max(visible_end, g + 1);
                has_visible = true;
            }
        }
    }
    if (!has_visible) {
        return {};
    }
    std::vector<LineDecoration> list;
    const float b = line.baseline;
    for (const ComposedRun& run : line.runs) {
        if (run.style >= model.styles.size()) {
            continue;
        }
        const std::uint64_t end = std::min(visible_end, run.end_glyph);
        if (end <= run.first_glyph) {
            continue;
        }
        const std::size_t n = std::min<std::size_t>(end - run.first_glyph, run.advances.size());
        float width = 0;
        for (std::size_t i = 0; i < n; ++i) {
            width += run.advances[i];
        }
        const TextStyle& style = model.styles[run.style];
        const StyleMetrics metrics = style_metrics(style);
        const float e = metrics.effective_size;
        const float r = metrics.rise_offset;
        const float x0 = run.x;
        const float x1 = run.x + width;
        if (style.highlight) {
            add_merged(
                list,
                LineDecoration{
                    *style.highlight,
                    x0,
                    x1,
                    b + r + e * descent_factor(style),
                    b + r + e * ascent_factor(style),
                    style.fill_opacity,
                    DecorationKind::Highlight});
        }
        std::optional<fonts::DecorationMetrics> given =
            style.font ? style.font->decoration_metrics() : std::nullopt;
        if (!given) {
            const bool bold = style.font && style.font->info().bold;
            const float cap = style.font ? style.font->info().cap_height : 0;
            const float t = bold ? 70.0F : 50.0F;
            given = fonts::DecorationMetrics{
                -75.0F - t / 2.0F, t, (cap > 100 && cap < 1000) ? 0.38F * cap : 260.0F, t};
        }
        // A band of the given thickness (at least 0.05) centred at c.
        const auto band = [&](float c, float thickness_thousandths, DecorationKind kind) {
            const float half = std::max(e * thickness_thousandths / 1000.0F, 0.05F) * 0.5F;
            add_merged(
                list,
                LineDecoration{
                    style.fill_color, x0, x1, c - half, c + half, style.fill_opacity, kind});
        };
        if (style.underline) {
            // A raised rise does not lift the underline; a lowered one lowers it.
            band(
                b + std::min(r, 0.0F) + e * given->underline_position / 1000.0F,
                given->underline_thickness,
                DecorationKind::Underline);
        }
        if (style.strike_out) {
            band(
                b + r + e * given->strikeout_position / 1000.0F,
                given->strikeout_thickness,
                DecorationKind::StrikeOut);
        }
    }
    std::stable_partition(list.begin(), list.end(), [](const LineDecoration& d) {
        return d.kind == DecorationKind::Highlight;
    });
    std::vector<DecorationQuad> quads;
    quads.reserve(list.size());
    for (const LineDecoration& d : list) {
        quads.push_back(DecorationQuad{
            d.colour,
            {layout_to_page(block, d.x0, d.y0),
             layout_to_page(block, d.x1, d.y0),
             layout_to_page(block, d.x1, d.y1),
             layout_to_page(block, d.x0, d.y1)},
            d.opacity,
            d.kind});
    }
    return quads;
}

} // namespace quorvane::core::text_edit::layout
