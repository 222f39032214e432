// The rendering engine draws a font that a file neither embeds nor finds
// installed with the built-in face the font mapping answers, served from the
// program's own bytes.
#include "core/src/document/open.hpp"
#include "core/src/engine/engine_fonts.hpp"
#include "core/src/engine/page_queries.hpp"
#include "core/src/font_mapping/font_mapping.hpp"
#include "core/tests/document/document_test_support.hpp"
#include "core/tests/support/pdf_builder.hpp"

#include <gtest/gtest.h>

#include <string>

namespace quorvane::core::engine {
namespace {

std::string page_in_font(std::string_view base_font, std::string_view extra_flags = "") {
    quorvane::testing::PdfBuilder b;
    b.add(1, "<< /Type /Catalog /Pages 2 0 R >>");
    b.add(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    b.add(
        3,
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 100] /Contents 4 0 R "
        "/Resources << /Font << /F1 5 0 R >> >> >>");
    b.add_stream(4, "<< >>", "BT /F1 40 Tf 10 30 Td (Hello) Tj ET");
    b.add(
        5,
        "<< /Type /Font /Subtype /TrueType /BaseFont /" + std::string(base_font) +
            " /Encoding /WinAnsiEncoding /FontDescriptor 6 0 R >>");
    b.add(
        6,
        "<< /Type /FontDescriptor /FontName /" + std::string(base_font) + " /Flags " +
            std::string(extra_flags.empty() ? "32" : extra_flags) +
            " /FontBBox [0 -200 1000 900] /ItalicAngle 0 /Ascent 900 /Descent -200 "
            "/CapHeight 700 /StemV 80 >>");
    return b.build("<< /Root 1 0 R >>");
}

std::size_t dark_pixels(const RenderedRegion& image) {
    std::size_t dark = 0;
    for (std::size_t at = 0; at + 3 < image.pixels.size(); at += 4) {
        if (image.pixels[at] < 128 && image.pixels[at + 1] < 128 && image.pixels[at + 2] < 128) {
            ++dark;
        }
    }
    return dark;
}

TEST(EngineBuiltinFaces, UnknownFontIsDrawnWithTheAnsweredBuiltInFace) {
    ASSERT_TRUE(quorvane::testing::test_engine().bindings);
    {
        auto state = font_mapping::font_mapping_state().lock();
        *state = font_mapping::FontMappingState{.builtin_fonts_only = true};
    }
    auto opened = document::open_document_with_engine(
        quorvane::testing::test_engine(),
        quorvane::testing::to_bytes(page_in_font("QuorvaneInconnue")),
        std::nullopt);
    ASSERT_TRUE(opened.has_value()) << error::to_string(opened.error());
    const auto image = render_page_bitmap(*opened, 0, 300);
    ASSERT_TRUE(image.has_value()) << error::to_string(image.error());
    EXPECT_GT(dark_pixels(*image), 200U); // the word is drawn

    auto state = font_mapping::font_mapping_state().lock();
    std::optional<font_mapping::FontFileSource> answered;
    for (const auto& [request, source] : state->engine.answers) {
        if (request.face_name == "QuorvaneInconnue") {
            answered = source;
        }
    }
    ASSERT_TRUE(answered.has_value()) << "the engine never asked for the font";
    ASSERT_TRUE(answered->builtin_face_code.has_value());
    EXPECT_EQ(*answered->builtin_face_code, 0U); // sans, regular
    const auto name = state->engine.face_names.find(*answered);
    ASSERT_NE(name, state->engine.face_names.end());
    EXPECT_EQ(name->second, "LiberationSans");
}

} // namespace
} // namespace quorvane::core::engine
