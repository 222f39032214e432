#include "core/src/text_edit/fonts/substitute_widths.hpp"

#include "core/src/text_edit/fonts/font_cache.hpp"
#include "core/src/text_edit/fonts/font_class.hpp"
#include "core/src/text_edit/fonts/simple_font.hpp"
#include "core/src/text_edit/fonts/text_mapping.hpp"
#include "core/tests/text_edit/fonts/font_test_pdf.hpp"

#include <gtest/gtest.h>

namespace quorvane::core::text_edit::fonts {
namespace {

TEST(SubstituteFontClass, NamesAndFlags) {
    struct Case {
        const char* name;
        bool serif;
        bool fixed;
        std::uint8_t expected;
    };
    const Case cases[] = {
        {"Calibri-Bold", false, false, 3},
        {"Cambria", true, false, 4},
        {"CourierNew", false, false, 2},
        {"Anything", false, true, 2},
        {"ArialMT", true, false, 0},
        {"TimesNewRoman", false, false, 1},
        {"Palatino", false, false, 1},
        {"GoudySans", false, false, 0},
        {"NotoSerif", false, false, 5},
        {"Verdana", false, false, 0},
        {"Georgia", true, false, 1},
    };
    for (const Case& c : cases) {
        FontInfo info;
        info.name = c.name;
        info.serif = c.serif;
        info.fixed_pitch = c.fixed;
        EXPECT_EQ(substitute_font_class(info), c.expected) << c.name;
    }
}

TEST(SubstituteWidths, NonEmbeddedFontWithoutWidthsIsMeasuredWithTheStandInFace) {
    const std::string file =
        testing::read_file("/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf");
    if (file.empty()) {
        GTEST_SKIP() << "fonts-liberation2 missing";
    }
    const auto reference = FontFace::open(file);
    const pdf::Document document = testing::parse_test_pdf(testing::build_pdf({
        {"<< /Type /Catalog >>"},
        {"<< /Type /Font /Subtype /TrueType /BaseFont /Verdana /Encoding << /BaseEncoding "
         "/WinAnsiEncoding "
         "/Differences [1 /fi 2 /f_i] >> >>"},
    }));
    const LoadedFont loaded =
        load_pdf_font_guarded(document, **document.get_dictionary(pdf::ObjectId{2, 0}));
    const auto& codes = dynamic_cast<const SimpleFont&>(*loaded.font).codes();
    EXPECT_FLOAT_EQ(codes['A'].width, *face_char_advance(*reference, U'A'));
    EXPECT_FLOAT_EQ(codes['i'].width, *face_char_advance(*reference, U'i'));
    const float space = *face_char_advance(*reference, U' ');
    EXPECT_FLOAT_EQ(codes[1].width, face_char_advance(*reference, U'\uFB01').value_or(space));
    EXPECT_FLOAT_EQ(codes[2].width, space); // two characters: the default width
    EXPECT_FLOAT_EQ(codes[0].width, space); // no text at all
}

TEST(SubstituteWidths, FontsThatSayTheirWidthsKeepThem) {
    const pdf::Document document = testing::parse_test_pdf(testing::build_pdf({
        {"<< /Type /Catalog >>"},
        {"<< /Type /Font /Subtype /TrueType /BaseFont /Verdana /FirstChar 65 /Widths [123] >>"},
    }));
    const LoadedFont loaded =
        load_pdf_font_guarded(document, **document.get_dictionary(pdf::ObjectId{2, 0}));
    const auto& codes = dynamic_cast<const SimpleFont&>(*loaded.font).codes();
    EXPECT_EQ(codes['A'].width, 123);
    EXPECT_EQ(codes['B'].width, 0);
}

} // namespace
} // namespace quorvane::core::text_edit::fonts
