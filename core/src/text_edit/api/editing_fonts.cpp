#include "core/src/text_edit/api/editing_fonts.hpp"

#include "core/src/support/utf8.hpp"
#include "core/src/text_edit/api/font_registry.hpp"
#include "core/src/text_edit/fonts/font_class.hpp"
#include "core/src/text_edit/fonts/text_mapping.hpp"

#include <algorithm>
#include <bitset>
#include <cmath>

namespace quorvane::core::text_edit::api {

namespace {

bool has_control_character(std::string_view text) {
    std::size_t pos = 0;
    while (pos < text.size()) {
        const char32_t ch = support::next_code_point(text, pos);
        if (ch <= 0x1F || (ch >= 0x7F && ch <= 0x9F)) {
            return true;
        }
    }
    return false;
}

// Length of the text without leading and trailing white space, in characters.
std::size_t trimmed_length(std::string_view text) {
    std::size_t count = 0;
    std::size_t through_last_visible = 0;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const char32_t ch = support::next_code_point(text, pos);
        if (!fonts::is_white_space_char(ch)) {
            through_last_visible = count + 1;
        } else if (through_last_visible == 0) {
            continue; // leading white space is not counted
        }
        ++count;
    }
    return through_last_visible;
}

// The space of the built-in face that stands in for the font, 278 without one.
float fallback_space_width(const fonts::FontInfo& info) {
    const BuiltinFaceKey key{info.bold, info.italic, fonts::substitute_font_class(info)};
    if (const auto face = embedded_fallback_font(FaceKey{key})) {
        if (const auto bytes = face->encode(" ")) {
            const std::vector<fonts::DecodedGlyph> glyphs = face->decode(*bytes);
            if (!glyphs.empty()) {
                return glyphs.front().width;
            }
        }
    }
    return 278.0F;
}

} // namespace

std::unordered_map<FontIdentity, CodeByText>
build_code_by_text_tables(std::span<const layout::InterpretedRun> runs) {
    std::unordered_map<FontIdentity, CodeByText> tables;
    // One-byte codes already entered, per font: most glyphs repeat one.
    std::unordered_map<FontIdentity, std::bitset<256>> seen_single_bytes;
    for (const layout::InterpretedRun& run : runs) {
        if (!run.style.font) {
            continue;
        }
        CodeByText& table = tables[run.style.font.get()];
        std::bitset<256>& seen = seen_single_bytes[run.style.font.get()];
        for (const layout::InterpretedGlyph& glyph : run.glyphs) {
            std::size_t n =
                glyph.byte_end > glyph.byte_start ? glyph.byte_end - glyph.byte_start : 1;
            n = std::min<std::size_t>(n, 4);
            if (n == 1 && seen.test(glyph.code & 0xFFU)) {
                continue;
            }
            if (glyph.text.empty() || has_control_character(glyph.text) ||
                table.contains(glyph.text)) {
                continue;
            }
            if (n == 1) {
                seen.set(glyph.code & 0xFFU);
            }
            std::string bytes;
            for (std::size_t i = n; i > 0; --i) {
                bytes.push_back(static_cast<char>((glyph.code >> (8 * (i - 1))) & 0xFFU));
            }
            table.emplace(glyph.text, std::move(bytes));
        }
    }
    return tables;
}

std::unordered_map<FontIdentity, float> estimate_word_gaps(
    std::span<const layout::TextBlock> blocks, std::span<const layout::InterpretedRun> runs) {
    std::unordered_map<FontIdentity, std::vector<float>> samples;
    for (const layout::TextBlock& block : blocks) {
        for (const layout::BlockLine& line : block.lines) {
            bool has_previous = false;
            float previous_end = 0;
            bool previous_blank = false;
            const layout::InterpretedRun* previous_run = nullptr;
            for (const layout::BlockSegment& segment : line.segments) {
                if (segment.run >= runs.size()) {
                    continue;
                }
                const layout::InterpretedRun& run = runs[segment.run];
                const std::optional<layout::RunAxes> axes = layout::run_axes(run);
                if (!axes) {
                    continue;
                }
                const float s = layout::run_effective_size(run, *axes);
                if (segment.first_glyph > segment.end_glyph ||
                    segment.end_glyph > run.glyphs.size()) {
                    continue;
                }
                for (std::uint64_t g = segment.first_glyph; g < segment.end_glyph; ++g) {
                    const layout::InterpretedGlyph& glyph = run.glyphs[g];
                    const float x = layout::dot(glyph.position, axes->x);
                    const std::size_t t = trimmed_length(glyph.text);
                    if (has_previous) {
                        const float gap = x - previous_end;
                        if (0.15F * s < gap && gap < 1.5F * s && t > 0 && !previous_blank &&
                            previous_run->style.font) {
                            const float h =
                                std::max(std::fabs(previous_run->style.horizontal_scale), 0.01F);
                            samples[previous_run->style.font.get()].push_back(
                                gap / s * 1000.0F / h);
                        }
                    }
                    has_previous = true;
                    previous_end = x + glyph.advance;
                    previous_blank = t == 0;
                    previous_run = &run;
                }
            }
        }
    }
    std::unordered_map<FontIdentity, float> estimates;
    for (auto& [font, values] : samples) {
        std::sort(values.begin(), values.end(), layout::float_total_less);
        estimates[font] = values[values.size() / 10];
    }
    return estimates;
}

void wrap_page_fonts(
    std::vector<layout::InterpretedRun>& runs,
    std::unordered_map<FontIdentity, CodeByText> tables,
    const std::unordered_map<FontIdentity, float>& gaps) {
    std::unordered_map<FontIdentity, std::shared_ptr<const fonts::PdfFont>> wrappers;
    for (layout::InterpretedRun& run : runs) {
        if (!run.style.font) {
            continue;
        }
        const FontIdentity identity = run.style.font.get();
        auto wrapper = wrappers.find(identity);
        if (wrapper == wrappers.end()) {
            CodeByText table;
            if (const auto found = tables.find(identity); found != tables.end()) {
                table = std::move(found->second);
            }
            std::optional<float> space_width;
            if (!ForwardingFont(std::nullopt, run.style.font, table).encode(" ")) {
                const auto gap = gaps.find(identity);
                space_width = gap != gaps.end() && std::isfinite(gap->second) && gap->second > 0
                                  ? gap->second
                                  : fallback_space_width(run.style.font->info());
            }
            wrapper = wrappers
                          .emplace(
                              identity,
                              std::make_shared<const ForwardingFont>(
                                  space_width, run.style.font, std::move(table)))
                          .first;
        }
        run.style.font = wrapper->second;
    }
}

} // namespace quorvane::core::text_edit::api
