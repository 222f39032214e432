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

namespace {

// The rows of a job before they are placed: each with its glyphs and where it
// starts, and whether it ends with a line feed.
struct RowBreaking {
    std::vector<RowBuilder> rows = std::vector<RowBuilder>(1);
    std::vector<bool> ends_with_newline{};

    void start_row(std::size_t byte_begin) {
        rows.emplace_back();
        rows.back().byte_begin = byte_begin;
    }
};

// A row that overflows the wrap width: a new row, which takes the glyphs
// after the row's last space when it has one (and words may not be broken).
RowBuilder* wrap_row(RowBreaking& out, const LayoutJob& job, std::size_t at) {
    RowBuilder* row = &out.rows.back();
    if (job.break_anywhere || !row->break_after || *row->break_after >= row->glyphs.size()) {
        out.start_row(at);
        return &out.rows.back();
    }
    std::vector<Glyph> carried(
        row->glyphs.begin() + static_cast<std::ptrdiff_t>(*row->break_after), row->glyphs.end());
    row->glyphs.resize(*row->break_after);
    out.start_row(carried.front().byte_index);
    row = &out.rows.back();
    const float shift = carried.front().x;
    for (Glyph& glyph : carried) {
        glyph.x -= shift;
    }
    row->x = carried.back().x + carried.back().advance;
    row->glyphs = std::move(carried);
    return row;
}

// Every section's characters as glyphs in rows: a line feed starts a row,
// and so does a glyph that would pass the wrap width.
RowBreaking break_into_rows(const LayoutJob& job, const GlyphMetrics& metrics, float wrap_width) {
    const bool wrap = std::isfinite(wrap_width);
    RowBreaking out;
    for (std::uint32_t si = 0; si < job.sections.size(); ++si) {
        const LayoutSection& section = job.sections[si];
        const std::size_t end = std::min(section.byte_end, job.text.size());
        std::size_t pos = std::min(section.byte_begin, end);
        bool first = true;
        while (pos < end) {
            const std::size_t at = pos;
            const char32_t c = next_code_point(std::string_view(job.text).substr(0, end), pos);
            RowBuilder* row = &out.rows.back();
            if (c == U'\n') {
                out.ends_with_newline.resize(out.rows.size(), false);
                out.ends_with_newline.back() = true;
                out.start_row(pos);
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
                row = wrap_row(out, job, at);
            }
            row->glyphs.push_back({c, row->x, advance, si, at});
            row->x += advance;
            if (c == U' ') {
                row->break_after = row->glyphs.size();
            }
        }
    }
    out.ends_with_newline.resize(out.rows.size(), false);
    return out;
}

// Keeps the first max_rows rows; the last one kept loses its trailing
// spaces and as many glyphs as the overflow mark needs room for, and ends
// with the mark. Whether rows were dropped.
bool elide_rows(
    RowBreaking& broken, const LayoutJob& job, const GlyphMetrics& metrics, float wrap_width) {
    std::vector<RowBuilder>& rows = broken.rows;
    if (rows.size() <= job.max_rows) {
        return false;
    }
    rows.resize(job.max_rows);
    broken.ends_with_newline.resize(rows.size(), false);
    if (rows.empty()) {
        return true;
    }
    RowBuilder& last = rows.back();
    broken.ends_with_newline.back() = false;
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
    float x = last.glyphs.empty() ? 0.0f : last.glyphs.back().x + last.glyphs.back().advance;
    for (const auto& [c, a] : mark) {
        last.glyphs.push_back({c, x, a, section, job.text.size()});
        x += a;
    }
    last.x = x;
    return true;
}

// The byte just past the last character a row shows: the next row's start
// (before its line feed), or, for an elided last row, the end of its last
// real glyph.
std::size_t
row_byte_end(const RowBreaking& broken, const LayoutJob& job, std::size_t r, bool elided) {
    const RowBuilder& b = broken.rows[r];
    const bool last = r + 1 == broken.rows.size();
    std::size_t byte_end = last ? job.text.size() : broken.rows[r + 1].byte_begin;
    if (broken.ends_with_newline[r] && byte_end > 0) {
        byte_end -= 1; // the line feed
    }
    if (elided && last) {
        byte_end = b.byte_begin;
        for (const Glyph& glyph : b.glyphs) {
            if (glyph.byte_index < job.text.size()) {
                std::size_t p = glyph.byte_index;
                (void)next_code_point(job.text, p);
                byte_end = p;
            }
        }
    }
    return std::max(byte_end, b.byte_begin);
}

// Rows stacked from the top, each as tall as its tallest section (an empty
// row takes the section it starts in). The widest row's width.
float place_rows(Galley& g, RowBreaking& broken, const LayoutJob& job) {
    float y = 0.0f;
    float widest = 0.0f;
    g.rows.reserve(broken.rows.size());
    for (std::size_t r = 0; r < broken.rows.size(); ++r) {
        RowBuilder& b = broken.rows[r];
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
        GalleyRow row;
        row.rect = Rect::from_min_size({0.0f, y}, {width, height});
        row.baseline = y + ascent;
        row.ends_with_newline = broken.ends_with_newline[r];
        row.byte_begin = b.byte_begin;
        row.byte_end = row_byte_end(broken, job, r, g.elided);
        row.glyphs = std::move(b.glyphs);
        y += height;
        g.rows.push_back(std::move(row));
    }
    return widest;
}

// Each row shifted within the frame (the wrap width, or the widest row) as
// the job aligns it, and the galley's rectangle around them all.
void align_rows(Galley& g, Align halign, float frame) {
    for (GalleyRow& row : g.rows) {
        const float shift = align_in_range(halign, 0.0f, frame, row.rect.width());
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
}

} // namespace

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

    RowBreaking broken = break_into_rows(job, metrics, wrap_width);
    g.elided = elide_rows(broken, job, metrics, wrap_width);
    const float widest = place_rows(g, broken, job);
    align_rows(g, job.halign, wrap ? wrap_width : widest);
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
