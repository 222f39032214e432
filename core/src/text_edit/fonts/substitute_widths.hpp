// Widths of a simple font that says nothing about them (no program, no
// /Widths, neither Type 3 nor standard 14): measured with the face that
// stands in for it.
#pragma once

#include "core/src/pdf/document.hpp"
#include "core/src/pdf/object.hpp"
#include "core/src/text_edit/fonts/font_face.hpp"
#include "core/src/text_edit/fonts/pdf_font.hpp"

#include <array>
#include <memory>
#include <string>

namespace quorvane::core::text_edit::fonts {

// The face for the font: the substitute chain of its dictionary resolved
// against the installed fonts and font packs, else the built-in face of the
// font's class and style.
[[nodiscard]] std::shared_ptr<const FontFace> substitute_face_for(
    const pdf::Document& document, const pdf::Dictionary& font, const FontInfo& info);

// Advance of a character through the face's Unicode cmap, in thousandths of
// the em.
[[nodiscard]] std::optional<float> face_char_advance(const FontFace& face, char32_t ch);

// Rewrites `widths` from the face: a code whose text is one character gets
// that character's advance (the default width when the face lacks it);
// other codes keep a positive width or get the default width (that of code
// 32's text, else of U+0020, else 0).
void apply_substitute_widths(
    const FontFace& face,
    const std::array<std::string, 256>& texts,
    std::array<float, 256>& widths);

} // namespace quorvane::core::text_edit::fonts
