#include "app/src/ui/galley.hpp"

#include <algorithm>
#include <cmath>

namespace quorvane::app::ui {

namespace {

// Advance past trailing spaces: the width a row shows.
float visible_width(const std::vector<Glyph>& glyphs) {
    for (auto it = glyphs.rbegin(); it != glyphs.rend(); ++it) {
        if (it->chr != U' ') {
            return it->x + it->advance;
        }
    }
    return 0.0f;
}

struct RowBuilder {
    std::vector<Glyph> glyphs{};
    float x = 0.0f;
    std::optional<std::size_t> break_after{}; // glyphs before this index stay
    std::size_t byte_begin = 0;
};

} // namespace

LayoutJob LayoutJob::simple(std::string text, FontId font, Color32 color, float wrap_width) {
    LayoutJob job;
    job.sections.push_back(
        {0, text.size(), TextFormat{.font = std::move(font), .color = color}, 0.0f});
    job.text = std::move(text);
    job.wrap_width = wrap_width;
    return job;
}

LayoutJob LayoutJob::single_row(std::string text, FontId font, Color32 color, float max_width) {
    LayoutJob job = simple(std::move(text), std::move(font), color, max_width);
    job.max_rows = 1;
    job.break_anywhere = true;
    return job;
}

void LayoutJob::append(std::string_view more, float leading_space, TextFormat format) {
    const std::size_t begin = text.size();
    text += more;
    sections.push_back({begin, text.size(), std::move(format), leading_space});
}

Galley layout_galley(LayoutJob job, const GlyphMetrics& metrics) {
    Galley g;
    if (job.sections.empty()) {
        job.sections.push_back({0, job.text.size(), TextFormat{}, 0.0f});
    }
    g.section_metrics.reserve(job.sections.size());
    for (const LayoutSection& s : job.sections) {
        g.section_metrics.push_back(metrics.font_metrics(s.format.font));
    }
    const bool wrap = std::isfinite(job.wrap_width) && job.wrap_width > 0.0f;
    const float wrap_width = wrap ? job.wrap_width : std::numeric_limits<float>::infinity();

    std::vector<RowBuilder> rows(1);
    std::vector<bool> row_newline;
    const auto start_row = [&](std::size_t byte_begin) {
        rows.emplace_back();
        rows.back().byte_begin = byte_begin;
    };

    for (std::uint32_t si = 0; si < job.sections.size(); ++si) {
        const LayoutSection& section = job.sections[si];
        const std::size_t end = std::min(section.byte_end, job.text.size());
        std::size_t pos = std::min(section.byte_begin, end);
        bool first = true;
        while (pos < end) {
            const std::size_t at = pos;
            const char32_t c = next_code_point(std::string_view(job.text).substr(0, end), pos);
            RowBuilder* row = &rows.back();
            if (c == U'\n') {
                row_newline.resize(rows.size(), false);
                row_newline.back() = true;
                start_row(pos);
                first = false;
                continue;
            }
            if (first) {
                row->x += section.leading_space;
                first = false;
            }
            const float advance =
                metrics.advance(section.format.font, c) + section.format.extra_letter_spacing;
            if (wrap && c != U' ' && !row->glyphs.empty() &&
                row->x + advance > wrap_width + 0.001f) {
                if (job.break_anywhere || !row->break_after ||
                    *row->break_after >= row->glyphs.size()) {
                    start_row(at);
                } else {
                    // Move the glyphs after the last space to a new row.
                    std::vector<Glyph> carried(
                        row->glyphs.begin() + static_cast<std::ptrdiff_t>(*row->break_after),
                        row->glyphs.end());
                    row->glyphs.resize(*row->break_after);
                    start_row(carried.front().byte_index);
                    row = &rows.back();
                    const float shift = carried.front().x;
                    for (Glyph& glyph : carried) {
                        glyph.x -= shift;
                    }
                    row->x = carried.back().x + carried.back().advance;
                    row->glyphs = std::move(carried);
                }
                row = &rows.back();
            }
            row->glyphs.push_back({c, row->x, advance, si, at});
            row->x += advance;
            if (c == U' ') {
                row->break_after = row->glyphs.size();
            }
        }
    }
    row_newline.resize(rows.size(), false);

    // Row limit and elision.
    if (rows.size() > job.max_rows) {
        g.elided = true;
        rows.resize(job.max_rows);
        row_newline.resize(rows.size(), false);
        if (!rows.empty()) {
            RowBuilder& last = rows.back();
            row_newline.back() = false;
            const std::uint32_t section = last.glyphs.empty()
                                              ? static_cast<std::uint32_t>(job.sections.size() - 1)
                                              : last.glyphs.back().section;
            const FontId& font = job.sections[section].format.font;
            std::vector<std::pair<char32_t, float>> mark;
            float mark_width = 0.0f;
            for (std::size_t p = 0; p < job.overflow_character.size();) {
                const char32_t c = next_code_point(job.overflow_character, p);
                const float a = metrics.advance(font, c);
                mark.emplace_back(c, a);
                mark_width += a;
            }
            while (!last.glyphs.empty() &&
                   (last.glyphs.back().chr == U' ' ||
                    visible_width(last.glyphs) + mark_width > wrap_width + 0.001f)) {
                last.glyphs.pop_back();
            }
            float x =
                last.glyphs.empty() ? 0.0f : last.glyphs.back().x + last.glyphs.back().advance;
            for (const auto& [c, a] : mark) {
                last.glyphs.push_back({c, x, a, section, job.text.size()});
                x += a;
            }
            last.x = x;
        }
    }

    // Vertical placement.
    float y = 0.0f;
    float widest = 0.0f;
    g.rows.reserve(rows.size());
    for (std::size_t r = 0; r < rows.size(); ++r) {
        RowBuilder& b = rows[r];
        GalleyRow row;
        float ascent = 0.0f;
        float height = 0.0f;
        const auto take = [&](std::uint32_t section) {
            const FontMetrics& m = g.section_metrics[section];
            ascent = std::max(ascent, m.ascent);
            height = std::max(height, m.row_height);
        };
        for (const Glyph& glyph : b.glyphs) {
            take(glyph.section);
        }
        if (b.glyphs.empty()) {
            std::uint32_t section = 0;
            for (std::uint32_t si = 0; si < job.sections.size(); ++si) {
                if (job.sections[si].byte_begin <= b.byte_begin) {
                    section = si;
                }
            }
            take(section);
        }
        const float width = visible_width(b.glyphs);
        widest = std::max(widest, width);
        row.rect = Rect::from_min_size({0.0f, y}, {width, height});
        row.baseline = y + ascent;
        row.ends_with_newline = row_newline[r];
        row.byte_begin = b.byte_begin;
        std::size_t byte_end = r + 1 < rows.size() ? rows[r + 1].byte_begin : job.text.size();
        if (row.ends_with_newline && byte_end > 0) {
            byte_end -= 1; // the line feed
        }
        if (g.elided && r + 1 == rows.size()) {
            byte_end = b.byte_begin;
            for (const Glyph& glyph : b.glyphs) {
                if (glyph.byte_index < job.text.size()) {
                    std::size_t p = glyph.byte_index;
                    (void)next_code_point(job.text, p);
                    byte_end = p;
                }
            }
        }
        row.byte_end = std::max(byte_end, row.byte_begin);
        row.glyphs = std::move(b.glyphs);
        y += height;
        g.rows.push_back(std::move(row));
    }

    // Horizontal alignment.
    const float frame = wrap ? wrap_width : widest;
    for (GalleyRow& row : g.rows) {
        const float shift = align_in_range(job.halign, 0.0f, frame, row.rect.width());
        if (shift != 0.0f) {
            row.rect = row.rect.translate({shift, 0.0f});
            for (Glyph& glyph : row.glyphs) {
                glyph.x += shift;
            }
        }
    }
    g.rect = Rect::nothing();
    for (const GalleyRow& row : g.rows) {
        g.rect = g.rect.union_with(row.rect);
    }
    if (g.rows.empty()) {
        g.rect = {};
    }
    g.job = std::move(job);
    return g;
}

std::string Galley::shown_text() const {
    std::string out;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        for (const Glyph& glyph : rows[r].glyphs) {
            append_utf8(out, glyph.chr);
        }
        if (r + 1 < rows.size()) {
            out += '\n';
        }
    }
    return out;
}

std::size_t Galley::row_of(std::size_t byte_index) const {
    for (std::size_t r = 0; r < rows.size(); ++r) {
        if (byte_index <= rows[r].byte_end) {
            return r;
        }
    }
    return rows.empty() ? 0 : rows.size() - 1;
}

Rect Galley::cursor_rect(std::size_t byte_index) const {
    if (rows.empty()) {
        return Rect::from_min_size({}, {0.0f, 0.0f});
    }
    const GalleyRow& row = rows[row_of(byte_index)];
    float x = row.rect.min.x;
    bool found = false;
    for (const Glyph& glyph : row.glyphs) {
        if (glyph.byte_index >= byte_index) {
            x = glyph.x;
            found = true;
            break;
        }
    }
    if (!found && !row.glyphs.empty()) {
        x = row.glyphs.back().x + row.glyphs.back().advance;
    }
    return {{x, row.rect.min.y}, {x, row.rect.max.y}};
}

std::size_t Galley::cursor_at(Vec2 pos) const {
    if (rows.empty()) {
        return 0;
    }
    std::size_t r = 0;
    while (r + 1 < rows.size() && pos.y >= rows[r].rect.max.y) {
        ++r;
    }
    const GalleyRow& row = rows[r];
    for (const Glyph& glyph : row.glyphs) {
        if (glyph.byte_index >= job.text.size()) {
            break;
        }
        if (pos.x < glyph.x + glyph.advance * 0.5f) {
            return glyph.byte_index;
        }
    }
    return row.byte_end;
}

} // namespace quorvane::app::ui
