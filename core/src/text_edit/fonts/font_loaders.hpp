// The two loaders behind load_pdf_font_guarded. Neither fails: a damaged
// dictionary falls back entry by entry and says what it could not use in the
// font's problem.
#pragma once

#include "core/src/pdf/document.hpp"
#include "core/src/pdf/object.hpp"
#include "core/src/text_edit/fonts/font_cache.hpp"

namespace quorvane::core::text_edit::fonts {

// Type1, TrueType, Type3, MMType1 and fonts without a usable /Subtype.
[[nodiscard]] LoadedFont
load_simple_font(const pdf::Document& document, const pdf::Dictionary& dictionary);

// Type0 fonts.
[[nodiscard]] LoadedFont
load_composite_font(const pdf::Document& document, const pdf::Dictionary& dictionary);

} // namespace quorvane::core::text_edit::fonts
