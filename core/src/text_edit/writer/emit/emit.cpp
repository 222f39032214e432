#include "core/src/text_edit/writer/emit/emit.hpp"

#include "core/src/pdf/serialize.hpp"
#include "core/src/support/utf8.hpp"
#include "core/src/text_edit/api/forwarding_font.hpp"
#include "core/src/text_edit/fonts/text_mapping.hpp"
#include "core/src/text_edit/layout/measure.hpp"
#include "core/src/text_edit/writer/block_writer.hpp"
#include "core/src/text_edit/writer/emit/show_items.hpp"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

namespace quorvane::core::text_edit::writer::emit {

namespace {

// tan 12°: the slant of synthetic italics, applied in glyph space.
constexpr float italic_slant = 0.21255656F;

using Linear = std::array<float, 4>;

// n = |first column| of a style matrix and the height its second column
// keeps across the first, (d·a − c·b) / n; none when either is degenerate.
struct StyleMatrixScale {
    float n = 1;
    float height = 1;
};

std::optional<StyleMatrixScale> style_matrix_scale(const Linear& m) {
    const float n = std::sqrt(m[0] * m[0] + m[1] * m[1]);
    if (!std::isfinite(n) || n < 1e-6F) {
        return std::nullopt;
    }
    const float height = (m[3] * m[0] - m[2] * m[1]) / n;
    if (!std::isfinite(height) || std::fabs(height) < 1e-6F) {
        return std::nullopt;
    }
    return StyleMatrixScale{n, height};
}

Linear multiply_linear(const Linear& m1, const Linear& m2) {
    return {
        m1[0] * m2[0] + m1[1] * m2[2],
        m1[0] * m2[1] + m1[1] * m2[3],
        m1[2] * m2[0] + m1[3] * m2[2],
        m1[2] * m2[1] + m1[3] * m2[3]};
}

// What one segment shows, and how.
struct SegmentSetup {
    const layout::TextStyle* style = nullptr;
    const FontSlot* slot = nullptr;
    float n = 1;
    float size = 0;
    float hscale = 1;
    float tc = 0;
    float tw = 0;
    content::Matrix tm = content::identity_matrix;
};

std::expected<SegmentSetup, std::string> check_segment(
    const BlockEmitContext& context, const layout::ComposedRun& segment) {
    SegmentSetup setup;
    if (context.model == nullptr || segment.style >= context.model->styles.size()) {
        return std::unexpected(std::string("style de segment inconnu"));
    }
    setup.style = &context.model->styles[segment.style];
    if (segment.style >= context.slots.size() || !context.slots[segment.style].resource_name ||
        !context.slots[segment.style].font) {
        return std::unexpected(std::string("police du segment non résolue"));
    }
    setup.slot = &context.slots[segment.style];
    const auto scale = style_matrix_scale(setup.style->matrix);
    if (!scale) {
        return std::unexpected(std::string("matrice de texte dégénérée"));
    }
    setup.n = scale->n;
    setup.size = setup.style->font_size;
    setup.hscale = setup.style->horizontal_scale;
    if (!std::isfinite(setup.size) || setup.size == 0 || !std::isfinite(setup.hscale) ||
        setup.hscale == 0) {
        return std::unexpected(std::string("corps ou échelle horizontale nuls"));
    }
    setup.tc = setup.style->char_spacing;
    setup.tw = segment.word_spacing + setup.style->word_spacing + setup.style->space_extra;
    return setup;
}

content::Matrix segment_text_matrix(
    const BlockEmitContext& context, const SegmentSetup& setup, const layout::ComposedRun& segment, std::size_t start) {
    Linear m = setup.style->matrix;
    if (setup.style->synthetic_italic) {
        m = multiply_linear({1, 0, italic_slant, 1}, m);
    }
    const Linear block{context.block[0], context.block[1], context.block[2], context.block[3]};
    const Linear linear = multiply_linear(m, block);
    // The layout places segments on the page; the block matrix takes page
    // space to the user space of the stream written into.
    const auto& b = context.block;
    const float x = segment.page_origin[0];
    const float y = segment.page_origin[1];
    content::Matrix tm{linear[0], linear[1], linear[2], linear[3], b[0] * x + b[2] * y + b[4], b[1] * x + b[3] * y + b[5]};
    if (start > 0) {
        float before = 0;
        for (std::size_t i = 0; i < start && i < segment.advances.size(); ++i) {
            before += segment.advances[i];
        }
        before /= setup.n;
        tm[4] += before * tm[0];
        tm[5] += before * tm[1];
    }
    return tm;
}

// The width the codes take when shown by `font`, in text space.
struct ShownWidth {
    float width = 0;
    bool fractional = false;
};

ShownWidth shown_width(const fonts::PdfFont& font, std::string_view codes, const SegmentSetup& setup) {
    ShownWidth result;
    for (const fonts::DecodedGlyph& glyph : font.decode(codes)) {
        const float truncated = std::trunc(glyph.width);
        if (truncated != glyph.width) {
            result.fractional = true;
        }
        result.width += truncated / 1000 * setup.size + setup.tc + (glyph.is_word_space ? setup.tw : 0);
    }
    result.width *= setup.hscale;
    return result;
}

std::string code_bytes(std::uint32_t code, std::int32_t length) {
    const int bytes = length <= 0 ? 1 : std::min(length, 4);
    std::string out;
    for (int i = bytes - 1; i >= 0; --i) {
        out += static_cast<char>((code >> (8U * static_cast<unsigned>(i))) & 0xFFU);
    }
    return out;
}

std::string span_open(std::string_view text) {
    return "/Span <</ActualText " + actual_text_hex_string(text) + ">> BDC";
}

// The source item a layout glyph was read from, when its codes may be copied.
const SourceItem* copyable_item(
    const BlockEmitContext& context, const SegmentSetup& setup, const layout::LayoutGlyph& glyph) {
    if (!glyph.source_line || !setup.slot->document_font ||
        glyph.source_run >= context.source_runs.size()) {
        return nullptr;
    }
    const SourceRun& run = context.source_runs[glyph.source_run];
    if (glyph.source_glyph >= run.items.size() || run.font != setup.style->font) {
        return nullptr;
    }
    return &run.items[glyph.source_glyph];
}

// All items of the source runs that belong to the span, in run order, with
// their run; empty when one lies in a run of another font.
std::vector<std::pair<const SourceRun*, const SourceItem*>> span_items(
    const BlockEmitContext& context, const SegmentSetup& setup, std::uint64_t sequence) {
    std::vector<std::pair<const SourceRun*, const SourceItem*>> items;
    for (const SourceRun& run : context.source_runs) {
        for (const SourceItem& item : run.items) {
            if (item.span && item.span->sequence == sequence) {
                if (run.font != setup.style->font) {
                    return {};
                }
                items.emplace_back(&run, &item);
            }
        }
    }
    return items;
}

struct ShowBuilder {
    const BlockEmitContext& context;
    const SegmentSetup& setup;
    std::vector<ShowItem> items{};
    bool any_glyphs = false;

    void glyphs(std::string codes) {
        any_glyphs = true;
        items.push_back(ShowItem::glyphs(std::move(codes)));
    }
    void adjust_if(float thousandths) {
        if (std::fabs(thousandths) > 0.01F) {
            items.push_back(ShowItem::adjustment(thousandths));
        }
    }
    float thousandths_of(float text_space) const {
        return text_space * 1000 / (setup.size * setup.hscale);
    }
};

// A span shown by several source glyphs, each at its own offset.
ShownWidth show_span_items(
    ShowBuilder& show,
    const std::vector<std::pair<const SourceRun*, const SourceItem*>>& items,
    float cluster_advance,
    bool last_cluster) {
    const SegmentSetup& setup = show.setup;
    const SourceRun& first_run = *items.front().first;
    const content::Matrix inverse = invert_affine_matrix(first_run.matrix).value_or(content::identity_matrix);
    const float ratio = std::fabs(first_run.size) <= 1.19e-7F ? 1 : setup.size / first_run.size;
    std::vector<std::array<float, 2>> offsets;
    const auto origin = items.front().second->position;
    for (const auto& [run, item] : items) {
        const float dx = item->position[0] - origin[0];
        const float dy = item->position[1] - origin[1];
        offsets.push_back(
            {(dx * inverse[0] + dy * inverse[2]) * ratio, (dx * inverse[1] + dy * inverse[3]) * ratio});
    }
    std::vector<std::string> codes;
    std::vector<ShownWidth> widths;
    bool fractional = false;
    for (const auto& [run, item] : items) {
        codes.push_back(code_bytes(item->code, item->length));
        widths.push_back(shown_width(*setup.style->font, codes.back(), setup));
        fractional = fractional || widths.back().fractional;
    }
    std::string current_tc = pdf_number_string(setup.tc);
    const std::string style_tc = current_tc;
    show.items.push_back(ShowItem::line(span_open(items.front().second->span->text)));
    for (std::size_t k = 0; k < items.size(); ++k) {
        const float pen = offsets[k][0] + widths[k].width;
        float target = k + 1 < items.size() ? offsets[k + 1][0] : cluster_advance;
        if (k + 1 == items.size() && !last_cluster && fractional) {
            target = pen;
        }
        const float dx = target - pen;
        const float wanted =
            std::fabs(show.thousandths_of(dx)) > 0.01F ? dx / setup.hscale + setup.tc : setup.tc;
        std::string wanted_text = pdf_number_string(wanted);
        if (wanted_text != current_tc) {
            show.items.push_back(ShowItem::line(wanted_text + " Tc"));
            current_tc = std::move(wanted_text);
        }
        if (std::fabs(offsets[k][1]) > 0.001F * std::fabs(setup.size)) {
            show.items.push_back(ShowItem::line(pdf_number_string(offsets[k][1] + setup.style->rise) + " Ts"));
            show.glyphs(codes[k]);
            show.items.push_back(ShowItem::line(pdf_number_string(setup.style->rise) + " Ts"));
        } else {
            show.glyphs(codes[k]);
        }
    }
    if (current_tc != style_tc) {
        show.items.push_back(ShowItem::line(style_tc + " Tc"));
    }
    show.items.push_back(ShowItem::line("EMC"));
    return ShownWidth{cluster_advance, fractional};
}

// Invisible characters shown as a cancelled space.
void show_invisible(ShowBuilder& show, std::string_view cluster_text) {
    const fonts::PdfFont& font = *show.setup.slot->font;
    std::optional<std::string> codes;
    if (auto space = font.encode(" "); space && !is_synthetic_space_code(*space)) {
        codes = std::move(*space);
    } else if (auto own = font.encode(cluster_text); own && !is_synthetic_space_code(*own)) {
        codes = std::move(*own);
    }
    if (!codes || codes->empty()) {
        return;
    }
    const ShownWidth w = shown_width(font, *codes, show.setup);
    show.items.push_back(ShowItem::line(span_open(cluster_text)));
    show.glyphs(std::move(*codes));
    show.adjust_if(show.thousandths_of(w.width));
    show.items.push_back(ShowItem::line("EMC"));
}

struct Cluster {
    std::size_t end = 0;
    const SourceItem* item = nullptr; // copying codes from this item
    std::vector<std::pair<const SourceRun*, const SourceItem*>> span{};
};

Cluster find_cluster(
    const BlockEmitContext& context,
    const SegmentSetup& setup,
    const layout::ComposedRun& segment,
    bool reencode_only,
    std::size_t i,
    std::size_t end) {
    Cluster cluster{.end = i + 1, .item = nullptr, .span = {}};
    const auto& glyphs = context.model->glyphs;
    const std::size_t g = segment.first_glyph + i;
    if (reencode_only || g >= glyphs.size() || g >= segment.end_glyph) {
        return cluster;
    }
    const layout::LayoutGlyph& first = glyphs[g];
    cluster.item = copyable_item(context, setup, first);
    if (cluster.item == nullptr) {
        return cluster;
    }
    if (cluster.item->span && !cluster.item->span->text.empty()) {
        cluster.span = span_items(context, setup, cluster.item->span->sequence);
        if (cluster.span.empty()) {
            cluster.item = nullptr;
            return cluster;
        }
    }
    while (cluster.end < end) {
        const std::size_t next = segment.first_glyph + cluster.end;
        if (next >= glyphs.size() || next >= segment.end_glyph || !glyphs[next].source_line ||
            glyphs[next].source_line != first.source_line ||
            glyphs[next].source_run != first.source_run ||
            glyphs[next].source_glyph != first.source_glyph) {
            break;
        }
        ++cluster.end;
    }
    return cluster;
}

std::expected<std::vector<ShowItem>, std::string> build_show_list(
    const BlockEmitContext& context,
    const SegmentSetup& setup,
    const layout::ComposedRun& segment,
    bool reencode_only,
    std::size_t start,
    std::size_t end,
    bool reversed,
    bool& any_glyphs) {
    const std::u32string characters = support::decode_utf8(segment.text);
    ShowBuilder show{context, setup};
    if (reversed) {
        show.items.push_back(ShowItem::line("/ReversedChars BMC"));
    }
    float pen = 0;
    float anchor = 0;
    std::size_t i = start;
    while (i < end) {
        const Cluster cluster = find_cluster(context, setup, segment, reencode_only, i, end);
        const bool last = cluster.end >= end;
        float advance = 0;
        std::u32string cluster_chars;
        for (std::size_t k = i; k < cluster.end; ++k) {
            advance += k < segment.advances.size() ? segment.advances[k] : 0;
            if (k < characters.size()) {
                cluster_chars += characters[k];
            }
        }
        advance /= setup.n;
        const std::string cluster_text = support::to_utf8(cluster_chars);
        ShownWidth w;
        const bool invisible =
            !cluster_chars.empty() && std::ranges::all_of(cluster_chars, layout::is_default_ignorable_char);
        if (invisible) {
            show_invisible(show, cluster_text);
        } else if (cluster.item != nullptr && cluster.span.size() > 1) {
            w = show_span_items(show, cluster.span, advance, last);
        } else if (cluster.item != nullptr) {
            std::string codes = code_bytes(cluster.item->code, cluster.item->length);
            w = shown_width(*setup.style->font, codes, setup);
            const bool in_span = cluster.item->span && !cluster.item->span->text.empty();
            if (in_span) {
                show.items.push_back(ShowItem::line(span_open(cluster.item->span->text)));
            }
            show.glyphs(std::move(codes));
            if (in_span) {
                show.items.push_back(ShowItem::line("EMC"));
            }
        } else if (!cluster_chars.empty()) {
            const char32_t ch = cluster_chars.front();
            std::string one;
            support::append_utf8(one, ch);
            auto codes = setup.slot->font->encode(one);
            if (!codes) {
                const bool white = (ch >= 0x09 && ch <= 0x0D) || ch == 0x20 ||
                                   (ch >= 0x85 && fonts::is_white_space_char(ch));
                if (!white) {
                    return std::unexpected(fmt::format(
                        "caractère « {} » absent de la police {}", one, setup.slot->font->name()));
                }
            } else if (!is_synthetic_space_code(*codes) && !codes->empty()) {
                w = shown_width(*setup.slot->font, *codes, setup);
                show.glyphs(std::move(*codes));
            }
        }
        pen += advance;
        if (w.fractional && !last) {
            show.items.push_back(ShowItem::line(pdf_number_string(pen - anchor) + " 0 Td"));
            anchor = pen;
        } else if (!last) {
            show.adjust_if(-show.thousandths_of(advance - w.width));
        }
        i = cluster.end;
    }
    if (reversed) {
        show.items.push_back(ShowItem::line("EMC"));
    }
    any_glyphs = show.any_glyphs;
    return std::move(show.items);
}

void write_state_lines(
    BlockEmitContext& context, const SegmentSetup& setup, std::string& out, std::uint8_t mode) {
    const layout::TextStyle& style = *setup.style;
    EmitState& state = context.state;
    std::string text_state;
    pdf::write_content_name(text_state, *setup.slot->resource_name);
    text_state += fmt::format(
        " {} Tf {} Tc {} Tw {} Tz {} Ts {} Tr",
        pdf_number_string(setup.size),
        pdf_number_string(setup.tc),
        pdf_number_string(setup.tw),
        pdf_number_string(setup.hscale * 100),
        pdf_number_string(style.rise),
        mode);
    if (text_state != state.text_state) {
        out += text_state + "\n";
        state.text_state = std::move(text_state);
    }
    const std::uint32_t wanted = fill_opacity_thousandths(style.fill_opacity);
    const std::uint32_t current = state.opacity.value_or(fill_opacity_thousandths(context.initial_opacity));
    if (wanted != current) {
        const auto entry = std::ranges::find(context.opacities, wanted, &OpacityGState::opacity);
        if (entry != context.opacities.end()) {
            pdf::write_content_name(out, entry->name);
            out += " gs\n";
            state.opacity = wanted;
        }
    }
    std::string fill = format_color_operator(style.fill_color, true);
    if (fill != state.fill) {
        out += fill + "\n";
        state.fill = std::move(fill);
    }
    if (mode == 1 || mode == 2 || mode == 5 || mode == 6) {
        std::string stroke =
            format_color_operator(style.render_mode == 0 ? style.fill_color : style.stroke_color, false);
        if (stroke != state.stroke) {
            out += stroke + "\n";
            state.stroke = std::move(stroke);
        }
        const auto [due, width] = stroke_width_for_style(context, style);
        if (due) {
            std::string text = pdf_number_string(width);
            const std::string last = state.line_width.value_or(pdf_number_string(context.initial_line_width));
            if (text != last) {
                out += text + " w\n";
                state.line_width = std::move(text);
            }
        }
    }
}

} // namespace

bool is_synthetic_space_code(std::string_view codes) {
    return codes == api::space_marker;
}

std::uint32_t fill_opacity_thousandths(float opacity) {
    if (std::isnan(opacity)) {
        return 0;
    }
    const float clamped = std::clamp(opacity, 0.0F, 1.0F);
    return static_cast<std::uint32_t>(std::round(static_cast<double>(clamped) * 1000));
}

std::vector<SourceRun> source_runs_of(std::span<const content::ShownText> texts) {
    std::vector<SourceRun> runs;
    runs.reserve(texts.size());
    for (const content::ShownText& text : texts) {
        SourceRun run;
        run.font = text.font;
        run.size = text.font_size;
        run.matrix = content::multiply_matrices(text.text_matrix_before, text.ctm);
        run.items.reserve(text.glyphs.size());
        for (const content::ShownGlyph& glyph : text.glyphs) {
            run.items.push_back(SourceItem{
                .code = glyph.code,
                .length = static_cast<std::int32_t>(glyph.byte_end - glyph.byte_start),
                .position = glyph.position,
                .span = glyph.replacement});
        }
        runs.push_back(std::move(run));
    }
    return runs;
}

std::pair<bool, float> stroke_width_for_style(const BlockEmitContext& context, const layout::TextStyle& style) {
    const auto& b = context.block;
    const float s = std::sqrt(std::fabs(b[0] * b[3] - b[1] * b[2]));
    const auto scale = style_matrix_scale(style.matrix);
    const float bold = scale ? std::max(std::fabs(style.font_size * scale->height), 0.1F) / 35 * s
                             : std::fabs(style.font_size) / 35 * s;
    const float own = style.outline_thickness ? *style.outline_thickness * s : style.line_width;
    const std::uint8_t mode = style.render_mode;
    if (mode == 1 || mode == 2 || mode == 5 || mode == 6) {
        if (style.synthetic_bold) {
            return {true, std::isnan(own) ? bold : std::max(bold, own)};
        }
        return {true, own};
    }
    if (style.synthetic_bold) {
        return {true, bold};
    }
    return {false, 0};
}

std::expected<bool, std::string> emit_text_operators(
    BlockEmitContext& context,
    std::string& out,
    const layout::ComposedRun& segment,
    bool reencode_only,
    std::size_t start,
    std::size_t end,
    bool reversed) {
    auto setup = check_segment(context, segment);
    if (!setup) {
        return std::unexpected(setup.error());
    }
    setup->tm = segment_text_matrix(context, *setup, segment, start);
    bool any_glyphs = false;
    auto items = build_show_list(context, *setup, segment, reencode_only, start, end, reversed, any_glyphs);
    if (!items) {
        return std::unexpected(items.error());
    }
    if (!any_glyphs) {
        return false;
    }
    const layout::TextStyle& style = *setup->style;
    const std::uint8_t mode = style.synthetic_bold && style.render_mode == 0 ? 2 : style.render_mode;
    write_state_lines(context, *setup, out, mode);
    out += format_text_matrix(setup->tm) + "\n";
    const auto& m = style.matrix;
    const float norm = m[0] * m[0] + m[1] * m[1];
    const bool italic_mark =
        style.synthetic_italic && norm > 0 && std::fabs((m[0] * m[2] + m[1] * m[3]) / norm) > 0.001F;
    const bool bold_mark = style.synthetic_bold && style.render_mode != 0;
    if (italic_mark) {
        out += "/TavikItalic BMC\n";
    }
    if (bold_mark) {
        out += "/TavikBold BMC\n";
    }
    write_show_items(out, *items);
    out += '\n';
    if (bold_mark) {
        out += "EMC\n";
    }
    if (italic_mark) {
        out += "EMC\n";
    }
    return true;
}

} // namespace quorvane::core::text_edit::writer::emit
