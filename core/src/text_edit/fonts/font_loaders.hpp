// The loaders behind load_pdf_font_guarded. They read what the content
// interpreter relies on: the font's names and its code lengths. Simple fonts
// decode one code per byte; composite fonts with an Identity encoding decode
// two-byte codes. Widths, ToUnicode maps, embedded programs and other CMaps
// are not read yet: glyphs come with empty text and width 0.
#pragma once

#include "core/src/pdf/document.hpp"
#include "core/src/pdf/object.hpp"
#include "core/src/text_edit/fonts/font_cache.hpp"

namespace quorvane::core::text_edit::fonts {

// Type1, TrueType, Type3, MMType1 and fonts without a usable /Subtype.
[[nodiscard]] LoadedFont
load_simple_font(const pdf::Document& document, const pdf::Dictionary& dictionary);

// Type0 fonts: /Encoding /Identity-H or /Identity-V; any other encoding gives
// an unreadable font naming it.
[[nodiscard]] LoadedFont
load_composite_font(const pdf::Document& document, const pdf::Dictionary& dictionary);

} // namespace quorvane::core::text_edit::fonts
