#include "core/src/text_edit/layout/decorate.hpp"

#include "core/src/text_edit/fonts/text_mapping.hpp"
#include "core/src/text_edit/layout/measure.hpp"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

namespace quorvane::core::text_edit::layout {

namespace {

constexpr float italic_slant = 0.21255656F;

// Restyles every glyph through `transform`, each distinct style once, then
// compacts the table.
void restyle(
    LayoutModel& model,
    const std::function<bool(std::size_t glyph)>& applies,
    const std::function<void(TextStyle&)>& transform) {
    std::vector<std::optional<std::uint64_t>> table(model.styles.size());
    for (std::size_t i = 0; i < model.glyphs.size(); ++i) {
        LayoutGlyph& glyph = model.glyphs[i];
        if (glyph.style >= table.size() || !applies(i)) {
            continue;
        }
        if (!table[glyph.style]) {
            TextStyle style = model.styles[glyph.style];
            transform(style);
            table[glyph.style] = intern_text_style(model.styles, std::move(style));
        }
        glyph.style = *table[glyph.style];
    }
    compact_style_table(model);
}

void normalise_style(TextStyle& style) {
    auto& [a, b, c, d] = style.matrix;
    const bool font_italic = style.font && style.font->info().italic;
    const bool font_bold = style.font && style.font->info().bold;
    const float norm2 = a * a + b * b;
    if (norm2 > 0 && !font_italic && !style.synthetic_italic) {
        if (style.marked_italic || std::fabs((a * c + b * d) / norm2 - italic_slant) < 0.01F) {
            c -= italic_slant * a;
            d -= italic_slant * b;
            style.synthetic_italic = true;
        }
    }
    style.marked_italic = false;
    if (style.marked_bold) {
        style.synthetic_bold = style.synthetic_bold || !font_bold;
    } else if (!font_bold && !style.synthetic_bold) {
        const float e = style_metrics(style).effective_size;
        const float w = style.outline_thickness.value_or(style.line_width);
        if (style.render_mode == 2 && style.fill_color == style.stroke_color && e > 0 &&
            w / e >= 0.01F && w / e <= 0.06F) {
            style.render_mode = 0;
            style.synthetic_bold = true;
            style.outline_thickness.reset();
        }
    }
    style.marked_bold = false;
    if (style.font_size != 0 && style.script == 0) {
        const float r = style.rise / std::fabs(style.font_size);
        if (std::fabs(r - 0.53846157F) < 0.05F) {
            style.script = 1;
        } else if (std::fabs(r + 0.23076925F) < 0.05F) {
            style.script = 2;
        }
    }
}

bool run_emulates_word_spacing(const InterpretedRun& run) {
    const TextStyle& style = run.style;
    if (std::fabs(style.word_spacing) < 1e-6F || style.font_size == 0 || !style.font ||
        font_word_spacing_applies(style.font)) {
        return false;
    }
    const float expected = -1000.0F * style.word_spacing / style.font_size;
    bool any = false;
    for (std::size_t i = 0; i + 1 < run.glyphs.size(); ++i) {
        const InterpretedGlyph& glyph = run.glyphs[i];
        if (!(glyph.code == 0x20 && glyph.byte_end == glyph.byte_start + 1)) {
            continue;
        }
        any = true;
        const bool adjusted =
            std::any_of(run.adjustments.begin(), run.adjustments.end(), [&](const auto& entry) {
                return entry.first == i + 1 &&
                       std::fabs(entry.second - expected) <= 0.02F * std::fabs(expected) + 0.05F;
            });
        if (!adjusted) {
            return false;
        }
    }
    return any;
}

struct LineFrame {
    bool valid = false;
    float x = 0;
    float y = 0;
    float width = 0;
    float size = 0;
    float low = 0;  // lowest raised-baseline offset
    float high = 0; // highest
};

} // namespace

void normalise_block_styles(LayoutModel& model) {
    restyle(model, [](std::size_t) { return true; }, normalise_style);
}

std::vector<bool> runs_emulating_word_spacing(std::span<const InterpretedRun> runs) {
    std::vector<bool> marked(runs.size(), false);
    for (std::size_t r = 0; r < runs.size(); ++r) {
        marked[r] = run_emulates_word_spacing(runs[r]);
    }
    return marked;
}

void fold_tj_word_spacing(LayoutModel& model, const std::vector<bool>& marked) {
    if (std::find(marked.begin(), marked.end(), true) == marked.end()) {
        return;
    }
    std::vector<bool> folded(model.styles.size(), false);
    for (const LayoutGlyph& glyph : model.glyphs) {
        if (glyph.source_line && glyph.source_run < marked.size() && marked[glyph.source_run] &&
            glyph.style < folded.size()) {
            folded[glyph.style] = true;
        }
    }
    restyle(
        model,
        [&](std::size_t i) { return folded[model.glyphs[i].style]; },
        [](TextStyle& style) {
            style.space_extra += style.word_spacing;
            style.word_spacing = 0;
        });
}

std::vector<DecorationSource> match_decorations(
    LayoutModel& model,
    const TextBlock& block,
    std::span<const InterpretedRun> runs,
    std::span<const DecorationCandidate> candidates) {
    std::vector<DecorationSource> sources;
    if (candidates.empty() || block.lines.empty() || block.lines.front().segments.empty() ||
        block.lines.front().segments.front().run >= runs.size()) {
        return sources;
    }
    const std::optional<RunAxes> axes = run_axes(runs[block.lines.front().segments.front().run]);
    if (!axes) {
        return sources;
    }
    std::vector<LineFrame> frames;
    for (const BlockLine& line : block.lines) {
        LineFrame frame;
        for (const BlockSegment& segment : line.segments) {
            if (segment.run >= runs.size()) {
                continue;
            }
            const std::optional<RunAxes> run = run_axes(runs[segment.run]);
            if (!run) {
                continue;
            }
            const float size = run_effective_size(runs[segment.run], *run);
            const float offset = runs[segment.run].style.rise * std::fabs(run->k);
            if (!frame.valid) {
                frame.low = frame.high = offset;
            }
            frame.valid = true;
            frame.size = std::max(frame.size, size);
            frame.low = std::min(frame.low, offset);
            frame.high = std::max(frame.high, offset);
        }
        frame.x = dot(line.origin, axes->x);
        frame.y = dot(line.origin, axes->y);
        frame.width = line.extent;
        frames.push_back(frame);
    }
    for (const DecorationCandidate& candidate : candidates) {
        float min_x = std::numeric_limits<float>::infinity();
        float max_x = -min_x;
        float min_y = min_x;
        float max_y = -min_x;
        for (const auto& corner : candidate.corners) {
            const float u = dot(corner, axes->x);
            const float v = dot(corner, axes->y);
            min_x = std::min(min_x, u);
            max_x = std::max(max_x, u);
            min_y = std::min(min_y, v);
            max_y = std::max(max_y, v);
        }
        const float mid = (min_y + max_y) / 2;
        const float thickness = max_y - min_y;
        std::optional<std::size_t> chosen;
        std::uint8_t chosen_kind = 0;
        float chosen_distance = 0;
        for (std::size_t l = 0; l < frames.size(); ++l) {
            const LineFrame& f = frames[l];
            if (!f.valid) {
                continue;
            }
            const float s = f.size;
            std::optional<std::uint8_t> kind;
            float position = 0;
            if (candidate.infer_kind) {
                const bool covered = min_x >= f.x - 0.25F * s && max_x <= f.x + f.width + 0.25F * s;
                const bool thin = thickness <= 0.15F * s;
                const float u = f.y + f.low;
                if (mid < u + 0.15F * s) {
                    if (thin && covered && u - 0.4F * s <= mid && mid <= u) {
                        kind = 0;
                        position = f.y - 0.1F * s;
                    }
                } else if (thin && covered && mid <= f.y + f.high + 0.45F * s) {
                    kind = 1;
                    position = f.y + 0.3F * s;
                }
            } else if (f.x < max_x && min_x < f.x + f.width) {
                const std::uint8_t k = candidate.kind > 1 ? 2 : candidate.kind;
                float low = 0;
                float high = 0;
                if (k == 0) {
                    low = f.y + f.low - 0.5F * s;
                    high = f.y + f.high + 0.05F * s;
                    position = f.y - 0.1F * s;
                } else if (k == 1) {
                    low = f.y + f.low;
                    high = f.y + f.high + 0.9F * s;
                    position = f.y + 0.3F * s;
                } else {
                    low = f.y - 0.5F * s;
                    high = f.y + 1.2F * s;
                    position = f.y + 0.25F * s;
                }
                if (low <= mid && mid <= high) {
                    kind = k;
                }
            }
            if (!kind) {
                continue;
            }
            const float distance = std::fabs(mid - position);
            if (!chosen || distance < chosen_distance) {
                chosen = l;
                chosen_kind = *kind;
                chosen_distance = distance;
            }
        }
        if (!chosen) {
            continue;
        }
        std::vector<bool> covered(model.glyphs.size(), false);
        bool any_visible = false;
        for (std::size_t i = 0; i < model.glyphs.size(); ++i) {
            const LayoutGlyph& glyph = model.glyphs[i];
            if (!glyph.source_line || *glyph.source_line != *chosen ||
                glyph.source_run >= runs.size() ||
                glyph.source_glyph >= runs[glyph.source_run].glyphs.size()) {
                continue;
            }
            const InterpretedGlyph& source = runs[glyph.source_run].glyphs[glyph.source_glyph];
            const float centre = dot(source.position, axes->x) + 0.5F * source.advance;
            if (centre >= min_x - 0.5F && centre <= max_x + 0.5F) {
                covered[i] = true;
                any_visible = any_visible || !fonts::is_white_space_char(glyph.code_point);
            }
        }
        if (candidate.infer_kind && !any_visible) {
            continue;
        }
        sources.push_back(DecorationSource{*chosen, candidate.location});
        for (std::size_t i = 1; i + 1 < model.glyphs.size(); ++i) {
            if (!covered[i] && !model.glyphs[i].source_line && covered[i - 1] && covered[i + 1]) {
                covered[i] = true;
            }
        }
        restyle(
            model,
            [&](std::size_t i) { return covered[i]; },
            [&](TextStyle& style) {
                if (chosen_kind == 0) {
                    style.underline = true;
                } else if (chosen_kind == 1) {
                    style.strike_out = true;
                } else {
                    style.highlight = candidate.colour;
                }
            });
    }
    return sources;
}

} // namespace quorvane::core::text_edit::layout
