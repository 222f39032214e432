// Fonts of edited text: a face that can draw a character the style's font
// lacks (an installed face of a related family, else one of the program's
// embedded families), given to ranges of glyphs after every insertion and
// font change; the styles that list labels are drawn in; and dropping an
// editor's cached layout after a change.
#pragma once

#include "core/src/text_edit/api/editor_records.hpp"
#include "core/src/text_edit/api/font_choice.hpp"
#include "core/src/text_edit/api/substitute_font_face.hpp"

#include <cstdint>
#include <memory>
#include <optional>

namespace quorvane::core::text_edit::api {

// The fonts of the editor's page, once each, in order of first use.
[[nodiscard]] std::vector<PageFontSource> editor_page_font_sources(const TextEditor& editor);
// The document's own fonts the editor was opened with.
[[nodiscard]] std::vector<CatalogueFont> editor_catalogue_fonts(const TextEditor& editor);

// A copy of `style` drawn with `font`; with a source its resource name and
// dictionary become the source's, without one they are cleared.
[[nodiscard]] layout::TextStyle style_with_font(
    const layout::TextStyle& style,
    std::shared_ptr<const fonts::PdfFont> font,
    const PageFontSource* source);

// The face glyph `index` must be drawn with because its style's font cannot
// encode it; none when the font can, when the glyph keeps its code from the
// page, or for characters that are not drawn.
[[nodiscard]] std::shared_ptr<const SubstituteFontFace>
fallback_font_for_glyph(const TextEditor& editor, std::uint64_t index);

// Gives the glyphs of [start, end) that need one a style on their fallback
// face, then discards the layout.
void assign_fallback_fonts(TextEditor& editor, std::uint64_t start, std::uint64_t end);

// Gives every list paragraph whose font cannot draw its label a label style on
// an embedded face, and takes it away from paragraphs that no longer need one.
void resolve_editor_paragraph_styles(TextEditor& editor);

// Drops the cached layout (keeping a fit scale below 1 as the fit hint) and
// resolves the paragraphs' label styles again.
void discard_editor_layout(TextEditor& editor);

} // namespace quorvane::core::text_edit::api
