// A text style in one of the standard-14 fonts, WinAnsi-encoded, at size 10.
#pragma once

#include "core/src/pdf/document.hpp"
#include "core/src/pdf/object.hpp"
#include "core/src/text_edit/fonts/font_cache.hpp"
#include "core/src/text_edit/layout/layout_model.hpp"

#include <string>
#include <string_view>

namespace quorvane::core::text_edit::layout::testing {

inline TextStyle standard_style(std::string_view base_font) {
    const pdf::Document document;
    pdf::Dictionary dict;
    dict.set("Subtype", pdf::Object{pdf::Name{"Type1"}});
    dict.set("BaseFont", pdf::Object{pdf::Name{std::string(base_font)}});
    dict.set("Encoding", pdf::Object{pdf::Name{"WinAnsiEncoding"}});
    TextStyle style;
    style.font = fonts::load_pdf_font_guarded(document, dict).font;
    style.font_size = 10;
    return style;
}

} // namespace quorvane::core::text_edit::layout::testing
