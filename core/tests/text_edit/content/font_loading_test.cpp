#include "core/src/text_edit/content/font_loading.hpp"

#include "core/tests/text_edit/fonts/font_test_pdf.hpp"

#include <gtest/gtest.h>

namespace quorvane::core::text_edit::content {
namespace {

using fonts::testing::build_pdf;
using fonts::testing::parse_test_pdf;

TEST(CachedFontLoader, SharesFontsByReferenceAndDecodesThroughThem) {
    object_io::ObjectLevelView view;
    view.document = parse_test_pdf(build_pdf({
        {"<< /Type /Catalog >>"},
        {"<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>"},
    }));
    ContentInterpreter interpreter = new_view_content_interpreter(view);
    const pdf::Dictionary& dict = **view.document.get_dictionary(pdf::ObjectId{2, 0});
    const auto first = interpreter.font_loader(dict, pdf::ObjectId{2, 0});
    const auto again = interpreter.font_loader(dict, pdf::ObjectId{2, 0});
    EXPECT_EQ(first.get(), again.get());
    EXPECT_EQ(view_font_cache(view).fonts.size(), 1u);
    const auto direct = interpreter.font_loader(dict, std::nullopt);
    EXPECT_NE(direct.get(), first.get());
    EXPECT_EQ(view_font_cache(view).fonts.size(), 1u);

    const auto glyphs = first->decode("caf\xE9");
    ASSERT_EQ(glyphs.size(), 4u);
    EXPECT_EQ(glyphs[3].text, "\xC3\xA9");
    EXPECT_EQ(glyphs[3].width, 556);
}

} // namespace
} // namespace quorvane::core::text_edit::content
