#include "core/src/text_edit/api/forwarding_font.hpp"

#include "core/src/pdf/object.hpp"
#include "core/src/pdf/parser.hpp"
#include "core/src/text_edit/fonts/font_cache.hpp"

#include <gtest/gtest.h>

namespace quorvane::core::text_edit::api {
namespace {

std::shared_ptr<const fonts::PdfFont> font_with_widths(const std::string& widths) {
    const pdf::Document document;
    auto parsed = pdf::parse_direct_object(
        "<< /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding /FirstChar 65 "
        "/Widths " +
        widths + " >>");
    return fonts::load_pdf_font_guarded(document, **parsed->as_dict()).font;
}

TEST(ForwardingFont, SpaceMarkerOnlyWithASpaceWidth) {
    const auto inner = font_with_widths("[500 0]");
    const ForwardingFont marked(250, inner, {});
    EXPECT_EQ(marked.encode(" "), std::string(space_marker));
    const auto glyphs = marked.decode(space_marker);
    ASSERT_EQ(glyphs.size(), 1u);
    EXPECT_EQ(glyphs[0].text, " ");
    EXPECT_EQ(glyphs[0].width, 250);
    EXPECT_EQ(glyphs[0].code_len, 10u);
    const ForwardingFont plain(std::nullopt, inner, {});
    EXPECT_EQ(plain.encode(" "), " ");
    EXPECT_EQ(plain.decode(space_marker).size(), 10u);
}

TEST(ForwardingFont, PageCodesFirstAndDrawableGlyphsOnly) {
    const auto inner = font_with_widths("[500 0]");
    const ForwardingFont font(std::nullopt, inner, {{"A", "\x01"}});
    EXPECT_EQ(font.encode("AA"), "\x01\x01");
    EXPECT_EQ(font.encode("B"), std::unexpected(fonts::EncodeError{U'B', true})); // width 0
    EXPECT_EQ(font.encode("\xE4\xB8\x80"), std::unexpected(fonts::EncodeError{U'\u4E00', false}));
    EXPECT_EQ(font.name(), "Helvetica");
}

} // namespace
} // namespace quorvane::core::text_edit::api
