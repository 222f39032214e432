#include "core/src/text_edit/api/editor_fonts.hpp"

#include "core/src/text_edit/api/editing_faces.hpp"
#include "core/src/support/utf8.hpp"
#include "core/src/text_edit/api/editor_text.hpp"
#include "core/src/text_edit/api/font_registry.hpp"
#include "core/src/text_edit/layout/measure.hpp"

#include <map>
#include <string>

namespace quorvane::core::text_edit::api {

namespace {

bool drawn(char32_t c) {
    return !(c == 10 || c == 0x2028 || c < 32 || (c >= 127 && c <= 159) ||
             layout::is_default_ignorable_char(c));
}

bool encodes(const fonts::PdfFont* font, std::string_view text) {
    return font != nullptr && font->encode(text).has_value();
}

// The embedded face of the family that covers `text` best for `font`; with
// `require_all`, none unless it covers all of it.
std::shared_ptr<const SubstituteFontFace>
embedded_face_for(const fonts::PdfFont* font, std::string_view text, bool require_all) {
    const fonts::FontInfo info = font != nullptr ? font->info() : fonts::FontInfo{};
    const EmbeddedClassChoice choice = choose_embedded_class_for_text(info, text);
    if (require_all && !choice.missing.empty()) {
        return nullptr;
    }
    return embedded_fallback_font(FaceKey{BuiltinFaceKey{choice.bold, choice.italic, choice.family}});
}

} // namespace

layout::TextStyle style_with_font(
    const layout::TextStyle& style,
    std::shared_ptr<const fonts::PdfFont> font,
    const PageFontSource* source) {
    layout::TextStyle out = style;
    out.font = std::move(font);
    if (source != nullptr) {
        out.font_name = source->resource_name;
        out.font_ref = source->reference;
    } else {
        out.font_name.clear();
        out.font_ref.reset();
    }
    return out;
}

std::shared_ptr<const SubstituteFontFace>
fallback_font_for_glyph(const TextEditor& editor, std::uint64_t index) {
    const auto& glyphs = editor.content.glyphs;
    if (index >= glyphs.size()) {
        return nullptr;
    }
    const layout::LayoutGlyph& glyph = glyphs[index];
    if (!drawn(glyph.code_point) || glyph.style >= editor.content.styles.size()) {
        return nullptr;
    }
    const layout::TextStyle& style = editor.content.styles[glyph.style];
    if (glyph.source_line && editor.blocks && glyph.source_run < editor.blocks->runs.size() &&
        editor.blocks->runs[glyph.source_run].style.font == style.font) {
        return nullptr; // keeps its code from the page
    }
    std::string text;
    support::append_utf8(text, glyph.code_point);
    if (encodes(style.font.get(), text)) {
        return nullptr;
    }
    if (style.font) {
        if (auto installed = installed_face_for_code_point(style.font->info(), glyph.code_point)) {
            return installed;
        }
    }
    return embedded_face_for(style.font.get(), text, true);
}

std::vector<CatalogueFont> editor_catalogue_fonts(const TextEditor& editor) {
    std::vector<CatalogueFont> out;
    if (editor.fonts) {
        out.reserve(editor.fonts->size());
        for (const DocumentFontEntry& entry : *editor.fonts) {
            out.push_back(CatalogueFont{pdf::ObjectId{entry.object_number, entry.generation}, entry.font});
        }
    }
    return out;
}

std::vector<PageFontSource> editor_page_font_sources(const TextEditor& editor) {
    std::vector<PageFontSource> out;
    if (!editor.blocks) {
        return out;
    }
    for (const layout::InterpretedRun& run : editor.blocks->runs) {
        const layout::TextStyle& style = run.style;
        if (!style.font) {
            continue;
        }
        const bool known = std::any_of(out.begin(), out.end(), [&](const PageFontSource& s) {
            return s.font == style.font && s.resource_name == style.font_name && s.reference == style.font_ref;
        });
        if (!known) {
            out.push_back(PageFontSource{style.font_name, style.font, style.font_ref});
        }
    }
    return out;
}

void assign_fallback_fonts(TextEditor& editor, std::uint64_t start, std::uint64_t end) {
    layout::LayoutModel& content = editor.content;
    end = std::min<std::uint64_t>(end, content.glyphs.size());
    std::uint64_t i = start;
    while (i < end) {
        const auto face = fallback_font_for_glyph(editor, i);
        if (!face) {
            ++i;
            continue;
        }
        const std::uint64_t style = content.glyphs[i].style;
        std::uint64_t run_end = i + 1;
        while (run_end < end && content.glyphs[run_end].style == style) {
            const auto next = fallback_font_for_glyph(editor, run_end);
            if (!next || !(next->key() == face->key())) {
                break;
            }
            ++run_end;
        }
        std::map<std::uint64_t, std::uint64_t> restyled;
        for (std::uint64_t g = i; g < run_end; ++g) {
            const std::uint64_t old = content.glyphs[g].style;
            auto found = restyled.find(old);
            if (found == restyled.end()) {
                layout::TextStyle next = style_with_font(content.styles[old], face, nullptr);
                next.synthetic_bold = next.synthetic_bold && !face->info().bold;
                next.synthetic_italic = next.synthetic_italic && !face->info().italic;
                next.substitute_font = true;
                found = restyled.emplace(old, layout::intern_text_style(content.styles, std::move(next)))
                            .first;
            }
            if (found->second != old) {
                content.glyphs[g].style = found->second;
                content.glyphs[g].source_advance.reset();
            }
        }
        layout::compact_style_table(content);
        i = run_end;
    }
    discard_editor_layout(editor);
}

namespace {

std::string label_characters(std::uint8_t kind, std::uint8_t level) {
    const unsigned j = std::min<unsigned>(level, 8) % 3;
    if (kind == 1) {
        static const char* const numbered[] = {
            "0123456789.", "abcdefghijklmnopqrstuvwxyz0123456789.", "ivxlcdm0123456789."};
        return numbered[j];
    }
    static const char* const bullets[] = {"\u2022", "\u25E6", "\u25AA"};
    return bullets[j];
}

std::uint64_t paragraph_base_style(const layout::LayoutModel& content, const GlyphRange& range) {
    if (range.first < range.second) {
        return content.glyphs[range.first].style;
    }
    if (range.first > 0 && range.first - 1 < content.glyphs.size()) {
        return content.glyphs[range.first - 1].style;
    }
    if (range.first < content.glyphs.size()) {
        return content.glyphs[range.first].style;
    }
    return 0;
}

} // namespace

void resolve_editor_paragraph_styles(TextEditor& editor) {
    layout::LayoutModel& content = editor.content;
    const bool any_list = std::any_of(
        content.paragraphs.begin(), content.paragraphs.end(), [](const layout::ParagraphFormat& p) {
            return p.list_kind != 2 || p.label_style.has_value();
        });
    if (!any_list || content.styles.empty()) {
        return;
    }
    const std::vector<GlyphRange> ranges = split_glyphs_into_paragraphs(content.glyphs);
    std::vector<std::optional<layout::TextStyle>> slots(content.paragraphs.size());
    for (std::size_t m = 0; m < content.paragraphs.size() && m < ranges.size(); ++m) {
        const layout::ParagraphFormat& paragraph = content.paragraphs[m];
        if (paragraph.list_kind == 2) {
            continue;
        }
        const std::uint64_t base =
            std::min<std::uint64_t>(paragraph_base_style(content, ranges[m]), content.styles.size() - 1);
        const layout::TextStyle& style = content.styles[base];
        const std::string text = label_characters(paragraph.list_kind, paragraph.list_level);
        if (encodes(style.font.get(), text)) {
            continue;
        }
        if (auto face = embedded_face_for(style.font.get(), text, false)) {
            layout::TextStyle label = style_with_font(style, std::move(face), nullptr);
            label.synthetic_bold = false;
            label.synthetic_italic = false;
            label.substitute_font = true;
            slots[m] = std::move(label);
        }
    }
    for (std::size_t m = 0; m < content.paragraphs.size(); ++m) {
        std::optional<std::uint64_t>& label = content.paragraphs[m].label_style;
        if (!slots[m]) {
            if (label) {
                label.reset();
                layout::compact_style_table(content);
            }
            continue;
        }
        if (label && *label < content.styles.size() &&
            layout::text_styles_equal(content.styles[*label], *slots[m])) {
            continue;
        }
        label = layout::intern_text_style(content.styles, std::move(*slots[m]));
        layout::compact_style_table(content);
    }
}

void discard_editor_layout(TextEditor& editor) {
    drop_line_layout(editor);
    resolve_editor_paragraph_styles(editor);
}

} // namespace quorvane::core::text_edit::api
