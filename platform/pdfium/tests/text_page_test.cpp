// The text page: characters in content order with generated spaces between
// words and CR LF pairs between lines, their boxes, origins, sizes and
// angles, and the text objects they belong to.
//
// Widths below are Helvetica's standard metrics in thousandths of an em:
// H 722, e 556, l 222, o 556, space 278, A 667, B 667. At 10 pt "Hello" is
// 22.78 points wide and a space 2.78.
#include "platform/pdfium/tests/page_content.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace quorvane::platform::pdfium::testing {
namespace {

struct TextCase {
    const char* name;
    std::string content; // inside BT /F1 10 Tf 20 100 Td ... ET
    std::string text;
    std::string generated; // per character: 'g' generated, '.' drawn
};

void PrintTo(const TextCase& c, std::ostream* os) {
    *os << c.name;
}

const TextCase text_cases[] = {
    {"next_line_by_offset", "(Hello) Tj 0 -14 Td (World) Tj", "Hello\r\nWorld", ".....gg....."},
    {"next_line_operator", "12 TL (Hello) Tj T* (World) Tj", "Hello\r\nWorld", ".....gg....."},
    {"next_line_quote", "12 TL (Hello) Tj (World) '", "Hello\r\nWorld", ".....gg....."},
    {"gap_between_words", "(Hello) Tj 40 0 Td (World) Tj", "Hello World", ".....g....."},
    {"objects_side_by_side", "(Hel) Tj (lo) Tj", "Hello", "....."},
    {"space_drawn", "(Hello ) Tj (World) Tj", "Hello World", "..........."},
    {"space_drawn_before_a_gap", "(Hello ) Tj 60 0 Td (World) Tj", "Hello World", "..........."},
    {"word_gap_of_an_array", "[(Hello) -300 (World)] TJ", "Hello World", ".....g....."},
    {"kerning_of_an_array", "[(Hel) 30 (lo) -60 (!)] TJ", "Hello!", "......"},
    // The space's own object has no width and gives no character; the gap
    // it leaves is a word gap.
    {"space_drawn_alone", "(Hello) Tj ( ) Tj (World) Tj", "Hello World", ".....g....."},
    // Raised after a single letter: PDFium only keeps a raised start on the
    // line when the object before it is wider than one glyph.
    {"raised_after_one_letter_starts_a_line", "(x) Tj 4 Ts (2) Tj", "x\r\n2", ".gg."},
    {"exponent_after_a_number", "(10) Tj 11.12 3.6 Td /F1 7 Tf (8) Tj", "108", "..."},
    {"exponent_by_text_rise", "(10) Tj 4 Ts /F1 7 Tf (8) Tj", "108", "..."},
    {"index_below_the_line",
     "(H) Tj 7.22 -2 Td /F1 7 Tf (2) Tj 3.89 2 Td /F1 10 Tf (O) Tj",
     "H2O",
     "..."},
    {"tex_logo_raised_and_lowered_letters",
     "(L) Tj 2 2.1 Td /F1 7 Tf (A) Tj 4 -2.1 Td /F1 10 Tf (T) Tj 5 -2.15 Td (E) Tj "
     "5.5 2.15 Td (X) Tj",
     "LATEX",
     "....."},
    {"far_above_is_a_new_line", "(10) Tj 11.12 9 Td /F1 7 Tf (8) Tj", "10\r\n8", "..gg."},
    {"size_change_on_one_baseline", "/F1 20 Tf (A) Tj /F1 10 Tf (b) Tj", "Ab", ".."},
    // Objects on one baseline are read from left to right, whatever the
    // order they are drawn in.
    {"back_to_the_start_of_the_line", "(Hello) Tj 0 0 Td (World) Tj", "Hello World", ".....g....."},
    {"drawn_right_to_left", "60 0 Td (World) Tj -60 0 Td (Hello) Tj", "Hello World", ".....g....."},
    {"invisible_and_clipping_text", "3 Tr (Hi) Tj 7 Tr (Yo) Tj", "HiYo", "...."},
    {"turned_line", "0 1 -1 0 100 20 Tm (AB) Tj", "AB", ".."},
};

class TextPageCharacters : public ::testing::TestWithParam<TextCase> {};

TEST_P(TextPageCharacters, WithGeneratedSeparators) {
    const TextCase& c = GetParam();
    LoadedPage p(content_pdf("BT /F1 10 Tf 20 100 Td " + c.content + " ET"));
    ASSERT_NE(p.page.get(), nullptr);
    TextPage text(p.page.get());
    ASSERT_NE(text.get(), nullptr);
    EXPECT_EQ(text_of(text.get()), c.text);
    EXPECT_EQ(generated_of(text.get()), c.generated);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, TextPageCharacters, ::testing::ValuesIn(text_cases), [](const auto& i) {
        return std::string(i.param.name);
    });

// /F4: Helvetica whose codes a, b, c, d read as the Hebrew letters alef,
// bet, gimel, dalet and f as a form feed.
std::string mapped_font_pdf(std::string_view content) {
    const std::string cmap =
        "/CIDInit /ProcSet findresource begin 12 dict begin begincmap /CIDSystemInfo << "
        "/Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def /CMapName /Q-UCS def "
        "/CMapType 2 def 1 begincodespacerange <00> <FF> endcodespacerange 5 beginbfchar "
        "<61> <05D0> <62> <05D1> <63> <05D2> <64> <05D3> <66> <000C> endbfchar endcmap "
        "CMapName currentdict /CMap defineresource pop end end";
    return content_pdf(
        content,
        "",
        {{10,
          "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding "
          "/ToUnicode 11 0 R >>"},
         {11, "<< >>", cmap}},
        "",
        "/F4 10 0 R");
}

struct MappedCase {
    const char* name;
    std::string content;
    std::u32string text;
};

void PrintTo(const MappedCase& c, std::ostream* os) {
    *os << c.name;
}

std::u32string text32_of(FPDF_TEXTPAGE text) {
    std::u32string out;
    const int n = api().FPDFText_CountChars(text);
    for (int i = 0; i < n; ++i) {
        out += static_cast<char32_t>(api().FPDFText_GetUnicode(text, i));
    }
    return out;
}

// Hebrew drawn as the letters are read, from right to left: it stays on
// its line, and the line lists the letters from left to right on the page
// read backwards, as PDFium does, so the word comes out in reading order
// when the letters are separate objects and reversed when one object
// draws them all.
const MappedCase mapped_cases[] = {
    {"hebrew_letters_drawn_leftwards",
     "BT /F4 10 Tf 150 100 Td (a) Tj -6 0 Td (b) Tj -6 0 Td (c) Tj -6 0 Td (d) Tj ET",
     U"\u05D0\u05D1\u05D2\u05D3"},
    {"hebrew_words_drawn_leftwards",
     "BT /F4 10 Tf 150 100 Td (a) Tj -6 0 Td (b) Tj -14 0 Td (c) Tj -6 0 Td (d) Tj ET",
     U"\u05D0\u05D1 \u05D2\u05D3"},
    {"hebrew_in_one_array_moving_leftwards",
     "BT /F4 10 Tf 150 100 Td [(a) 1200 (b) 1200 (c)] TJ ET",
     U"\u05D2\u05D1\u05D0"},
    {"hebrew_then_a_new_line",
     "BT /F4 10 Tf 150 100 Td (a) Tj -6 0 Td (b) Tj 0 -14 Td (c) Tj ET",
     U"\u05D0\u05D1\r\n\u05D2"},
    {"hebrew_word_between_latin_ones",
     "BT /F4 10 Tf 20 100 Td (AB) Tj 26 0 Td (a) Tj -6 0 Td (b) Tj 26 0 Td (CD) Tj ET",
     U"AB \u05D0\u05D1 CD"},
    // A control character's glyph is one character of the text like any
    // other: no line break and no word gap around it.
    {"form_feed_inside_a_word", "BT /F4 10 Tf 20 100 Td (AfB) Tj ET", U"A\fB"},
    {"form_feed_object_between_words",
     "BT /F4 10 Tf 20 100 Td (Title) Tj (f) Tj (Note) Tj ET",
     U"Title\fNote"},
};

class TextPageMapped : public ::testing::TestWithParam<MappedCase> {};

TEST_P(TextPageMapped, KeepsTheLine) {
    const MappedCase& c = GetParam();
    LoadedPage p(mapped_font_pdf(c.content));
    ASSERT_NE(p.page.get(), nullptr);
    TextPage text(p.page.get());
    ASSERT_NE(text.get(), nullptr);
    EXPECT_EQ(text32_of(text.get()), c.text);
}

INSTANTIATE_TEST_SUITE_P(
    Directions, TextPageMapped, ::testing::ValuesIn(mapped_cases), [](const auto& i) {
        return std::string(i.param.name);
    });

// Fm1 draws "B" between the page's "A" and "C".
std::string form_text_pdf() {
    return content_pdf(
        "BT /F1 10 Tf 20 100 Td (A) Tj ET /Fm1 Do BT /F1 10 Tf 20 60 Td (C) Tj ET",
        "/XObject << /Fm1 11 0 R >>",
        {{11,
          "<< /Type /XObject /Subtype /Form /BBox [0 0 200 200] /Resources << /Font << /F1 5 0 R "
          ">> >> >>",
          "BT /F1 10 Tf 20 80 Td (B) Tj ET"}});
}

TEST(TextPage, FormTextComesWhereTheFormIsDrawn) {
    LoadedPage p(form_text_pdf());
    TextPage text(p.page.get());
    EXPECT_EQ(text_of(text.get()), "A\r\nB\r\nC");
}

TEST(TextPage, TextObjectsAreThePagesOwnHandles) {
    LoadedPage p(form_text_pdf());
    const auto top = page_objects(p.page.get());
    ASSERT_EQ(top.size(), 3u);
    const auto inside = form_children(top[1]);
    ASSERT_EQ(inside.size(), 1u);
    TextPage text(p.page.get());
    ASSERT_EQ(api().FPDFText_CountChars(text.get()), 7);
    EXPECT_EQ(api().FPDFText_GetTextObject(text.get(), 0), top[0]);
    EXPECT_EQ(api().FPDFText_GetTextObject(text.get(), 1), nullptr) << "generated CR";
    EXPECT_EQ(api().FPDFText_GetTextObject(text.get(), 3), inside[0]);
    EXPECT_EQ(api().FPDFText_GetTextObject(text.get(), 6), top[2]);
}

TEST(TextPage, ObjectsReadBeforeOrAfterAreTheSame) {
    // The text page first, the object list second: one model behind both.
    LoadedPage p(content_pdf("BT /F1 10 Tf 20 100 Td (A) Tj (B) Tj ET"));
    TextPage text(p.page.get());
    ASSERT_EQ(api().FPDFText_CountChars(text.get()), 2);
    EXPECT_EQ(
        api().FPDFText_GetTextObject(text.get(), 1), api().FPDFPage_GetObject(p.page.get(), 1));
    TextPage again(p.page.get());
    EXPECT_EQ(
        api().FPDFText_GetTextObject(again.get(), 0), api().FPDFPage_GetObject(p.page.get(), 0));
}

TEST(TextPage, LigatureGivesEachCharacterTheGlyphsBox) {
    // Code A shows one glyph that stands for "fi".
    const std::string cmap =
        "/CIDInit /ProcSet findresource begin 12 dict begin begincmap /CIDSystemInfo << /Registry "
        "(Adobe) /Ordering (UCS) /Supplement 0 >> def /CMapName /Ligature-UCS def /CMapType 2 def "
        "1 "
        "begincodespacerange <00> <FF> endcodespacerange 1 beginbfchar <41> <00660069> endbfchar "
        "endcmap CMapName currentdict /CMap defineresource pop end end";
    LoadedPage p(content_pdf(
        "BT /F9 10 Tf 20 100 Td (A) Tj ET",
        "",
        {{20, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /ToUnicode 21 0 R >>"},
         {21, "<< >>", cmap}},
        "",
        "/F9 20 0 R"));
    TextPage text(p.page.get());
    EXPECT_EQ(text_of(text.get()), "fi");
    EXPECT_EQ(generated_of(text.get()), "..");
    FS_RECTF f{}, i{};
    ASSERT_TRUE(api().FPDFText_GetLooseCharBox(text.get(), 0, &f));
    ASSERT_TRUE(api().FPDFText_GetLooseCharBox(text.get(), 1, &i));
    EXPECT_EQ(f.left, i.left);
    EXPECT_EQ(f.right, i.right);
    EXPECT_GT(f.right, f.left);
}

// ---- geometry of characters ----------------------------------------------

TEST(TextPage, OriginsAndLooseBoxes) {
    // Boxes run from the origin over the advance, and from the descender
    // (-0.207 em) to the ascender (0.718 em) of Helvetica.
    LoadedPage p(content_pdf("BT /F1 10 Tf 20 100 Td (AB) Tj ET"));
    TextPage text(p.page.get());
    ASSERT_EQ(api().FPDFText_CountChars(text.get()), 2);
    double x = 0, y = 0;
    ASSERT_TRUE(api().FPDFText_GetCharOrigin(text.get(), 0, &x, &y));
    EXPECT_NEAR(x, 20, 1e-3);
    EXPECT_NEAR(y, 100, 1e-3);
    ASSERT_TRUE(api().FPDFText_GetCharOrigin(text.get(), 1, &x, &y));
    EXPECT_NEAR(x, 26.67, 1e-3);
    EXPECT_NEAR(y, 100, 1e-3);
    FS_RECTF box{};
    ASSERT_TRUE(api().FPDFText_GetLooseCharBox(text.get(), 0, &box));
    EXPECT_NEAR(box.left, 20, 1e-3);
    EXPECT_NEAR(box.right, 26.67, 1e-3);
    EXPECT_NEAR(box.bottom, 97.93, 1e-3);
    EXPECT_NEAR(box.top, 107.18, 1e-3);
}

TEST(TextPage, WidthsOfTheFilePlaceTheCharacters) {
    LoadedPage p(content_pdf(
        "BT /F9 10 Tf 20 100 Td (AB) Tj ET",
        "",
        {{20,
          "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /FirstChar 65 /LastChar 66 /Widths "
          "[1000 250] >>"}},
        "",
        "/F9 20 0 R"));
    TextPage text(p.page.get());
    ASSERT_EQ(api().FPDFText_CountChars(text.get()), 2);
    FS_RECTF a{}, b{};
    ASSERT_TRUE(api().FPDFText_GetLooseCharBox(text.get(), 0, &a));
    ASSERT_TRUE(api().FPDFText_GetLooseCharBox(text.get(), 1, &b));
    EXPECT_NEAR(a.right, 30, 1e-3);
    EXPECT_NEAR(b.left, 30, 1e-3);
    EXPECT_NEAR(b.right, 32.5, 1e-3);
}

TEST(TextPage, SizeMatrixAndAngle) {
    LoadedPage p(content_pdf(
        "2 0 0 2 0 0 cm BT /F1 10 Tf 10 50 Td (A) Tj ET BT /F1 10 Tf 0 1 -1 0 80 20 Tm (B) Tj ET"));
    TextPage text(p.page.get());
    ASSERT_EQ(text_of(text.get()), "A\r\nB");
    // The Tf size; the CTM's scaling is in the matrix.
    EXPECT_EQ(api().FPDFText_GetFontSize(text.get(), 0), 10.0);
    FS_MATRIX m{};
    ASSERT_TRUE(api().FPDFText_GetMatrix(text.get(), 0, &m));
    EXPECT_NEAR(m.a, 2, 1e-4);
    EXPECT_NEAR(m.d, 2, 1e-4);
    EXPECT_NEAR(m.e, 20, 1e-3);
    EXPECT_NEAR(m.f, 100, 1e-3);
    EXPECT_NEAR(api().FPDFText_GetCharAngle(text.get(), 0), 0.0, 1e-5);
    EXPECT_NEAR(api().FPDFText_GetCharAngle(text.get(), 3), std::numbers::pi / 2, 1e-5);
}

TEST(TextPage, GeneratedCharactersHaveNoObjectAndNoOrigin) {
    LoadedPage p(content_pdf("BT /F1 10 Tf 20 100 Td (Hello) Tj 40 0 Td (World) Tj ET"));
    TextPage text(p.page.get());
    ASSERT_EQ(api().FPDFText_GetUnicode(text.get(), 5), 0x20u);
    EXPECT_EQ(api().FPDFText_IsGenerated(text.get(), 5), 1);
    EXPECT_EQ(api().FPDFText_IsGenerated(text.get(), 4), 0);
    EXPECT_EQ(api().FPDFText_GetTextObject(text.get(), 5), nullptr);
    double x = 0, y = 0;
    EXPECT_FALSE(api().FPDFText_GetCharOrigin(text.get(), 5, &x, &y));
    // Its box has no area: it stands where "Hello" ends.
    FS_RECTF box{};
    ASSERT_TRUE(api().FPDFText_GetLooseCharBox(text.get(), 5, &box));
    EXPECT_EQ(box.left, box.right);
    EXPECT_NEAR(box.left, 42.78, 1e-3);
}

TEST(TextPage, EmptyPageHasNoCharacters) {
    LoadedPage p(content_pdf("10 10 20 20 re f"));
    TextPage text(p.page.get());
    ASSERT_NE(text.get(), nullptr);
    EXPECT_EQ(api().FPDFText_CountChars(text.get()), 0);
}

TEST(TextPage, BadArgumentsGiveFailureValues) {
    LoadedPage p(content_pdf("BT /F1 10 Tf 20 100 Td (A) Tj ET"));
    TextPage text(p.page.get());
    EXPECT_EQ(api().FPDFText_LoadPage(nullptr), nullptr);
    EXPECT_EQ(api().FPDFText_CountChars(nullptr), -1);
    for (int index : {-1, 1}) {
        SCOPED_TRACE(index);
        EXPECT_EQ(api().FPDFText_GetUnicode(text.get(), index), 0u);
        EXPECT_EQ(api().FPDFText_IsGenerated(text.get(), index), -1);
        EXPECT_EQ(api().FPDFText_GetTextObject(text.get(), index), nullptr);
        FS_RECTF box{};
        EXPECT_FALSE(api().FPDFText_GetLooseCharBox(text.get(), index, &box));
        double x, y;
        EXPECT_FALSE(api().FPDFText_GetCharOrigin(text.get(), index, &x, &y));
        EXPECT_EQ(api().FPDFText_GetCharAngle(text.get(), index), -1.0f);
        EXPECT_EQ(api().FPDFText_GetFontSize(text.get(), index), 0.0);
        FS_MATRIX m{};
        EXPECT_FALSE(api().FPDFText_GetMatrix(text.get(), index, &m));
    }
    api().FPDFText_ClosePage(nullptr); // harmless
}

// ---- the page's text in one read -------------------------------------------

// /F9: Helvetica whose code A reads as U+1D400 (outside the Basic
// Multilingual Plane) and B as "B".
std::string wide_char_pdf(std::string_view content) {
    const std::string cmap =
        "/CIDInit /ProcSet findresource begin 12 dict begin begincmap /CIDSystemInfo << /Registry "
        "(Adobe) /Ordering (UCS) /Supplement 0 >> def /CMapName /Wide-UCS def /CMapType 2 def 1 "
        "begincodespacerange <00> <FF> endcodespacerange 2 beginbfchar <41> <D835DC00> <42> <0042> "
        "endbfchar endcmap CMapName currentdict /CMap defineresource pop end end";
    return content_pdf(
        content,
        "",
        {{20, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /ToUnicode 21 0 R >>"},
         {21, "<< >>", cmap}},
        "",
        "/F9 20 0 R");
}

struct GetTextCase {
    const char* name;
    std::string pdf;
    int start;
    int count;
    std::u16string units; // without the zero unit
};

void PrintTo(const GetTextCase& c, std::ostream* os) {
    *os << c.name;
}

const GetTextCase get_text_cases[] = {
    {"whole_page_with_a_generated_space",
     content_pdf("BT /F1 10 Tf 20 100 Td (Hello) Tj 40 0 Td (World) Tj ET"),
     0, 11, u"Hello World"},
    {"middle_of_the_page", content_pdf("BT /F1 10 Tf 20 100 Td (Hello) Tj ET"), 1, 3, u"ell"},
    {"count_past_the_end_is_cut", content_pdf("BT /F1 10 Tf 20 100 Td (Hello) Tj ET"), 3, 10, u"lo"},
    {"start_at_the_end", content_pdf("BT /F1 10 Tf 20 100 Td (Hello) Tj ET"), 5, 4, u""},
    {"line_break_pair", content_pdf("BT /F1 10 Tf 20 100 Td (A) Tj 0 -14 Td (B) Tj ET"), 0, 4, u"A\r\nB"},
    {"surrogate_pair", wide_char_pdf("BT /F9 10 Tf 20 100 Td (BAB) Tj ET"), 0, 3, u"B\U0001D400"},
    {"pair_that_does_not_fit_is_left_out", wide_char_pdf("BT /F9 10 Tf 20 100 Td (BA) Tj ET"), 0, 2, u"B"},
    {"empty_page", content_pdf("10 10 20 20 re f"), 0, 0, u""},
};

class TextPageGetText : public ::testing::TestWithParam<GetTextCase> {};

TEST_P(TextPageGetText, WritesUtf16AndAZeroUnit) {
    const GetTextCase& c = GetParam();
    LoadedPage p(c.pdf);
    TextPage text(p.page.get());
    ASSERT_NE(text.get(), nullptr);
    // Guard units after the room the caller gives show any overrun.
    std::vector<unsigned short> buffer(static_cast<std::size_t>(c.count) + 1 + 4, 0xABCD);
    const int written = api().FPDFText_GetText(text.get(), c.start, c.count, buffer.data());
    ASSERT_EQ(written, static_cast<int>(c.units.size()) + 1);
    EXPECT_EQ(std::u16string(buffer.begin(), buffer.begin() + written - 1), c.units);
    EXPECT_EQ(buffer[static_cast<std::size_t>(written - 1)], 0);
    for (std::size_t i = static_cast<std::size_t>(c.count) + 1; i < buffer.size(); ++i) {
        EXPECT_EQ(buffer[i], 0xABCD) << "unit " << i << " is past the caller's room";
    }
}

INSTANTIATE_TEST_SUITE_P(Ranges, TextPageGetText, ::testing::ValuesIn(get_text_cases), [](const auto& i) {
    return std::string(i.param.name);
});

TEST(TextPage, GetTextRefusesBadArguments) {
    LoadedPage p(content_pdf("BT /F1 10 Tf 20 100 Td (AB) Tj ET"));
    TextPage text(p.page.get());
    unsigned short buffer[8] = {};
    EXPECT_EQ(api().FPDFText_GetText(nullptr, 0, 2, buffer), 0);
    EXPECT_EQ(api().FPDFText_GetText(text.get(), -1, 2, buffer), 0);
    EXPECT_EQ(api().FPDFText_GetText(text.get(), 3, 2, buffer), 0) << "start past the end";
    EXPECT_EQ(api().FPDFText_GetText(text.get(), 0, -1, buffer), 0);
    EXPECT_EQ(api().FPDFText_GetText(text.get(), 0, 2, nullptr), 0);
    EXPECT_EQ(api().FPDFText_GetText(text.get(), 0, 2, buffer), 3);
}

} // namespace
} // namespace quorvane::platform::pdfium::testing
