// A page's text as interpreted for editing: decorations drawn as stroked
// lines, layers hidden by default, text split across /Contents streams.
#include "core/src/text_edit/api/cache.hpp"
#include "core/src/text_edit/layout/page_runs.hpp"

#include "core/tests/text_edit/fonts/font_test_pdf.hpp"

#include <gtest/gtest.h>

#include <string>

namespace quorvane::core::text_edit::layout {
namespace {

using fonts::testing::TestObject;

const std::string helvetica =
    "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>";

// Object 3 is the page; its /Contents are the given streams (objects 6 on).
std::string page_pdf(const std::vector<std::string>& streams, const std::string& catalog_extra = "") {
    std::string contents = "[";
    for (std::size_t i = 0; i < streams.size(); ++i) {
        contents += std::to_string(6 + i) + " 0 R ";
    }
    contents += "]";
    std::vector<TestObject> objects{
        {"<< /Type /Catalog /Pages 2 0 R " + catalog_extra + " >>"},
        {"<< /Type /Pages /Kids [3 0 R] /Count 1 >>"},
        {"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources << /Font << /F1 4 0 R >> "
         "/Properties << /L1 5 0 R >> >> /Contents " +
         contents + " >>"},
        {helvetica},
        {"<< /Type /OCG /Name (Notes) >>"},
    };
    for (const std::string& stream : streams) {
        objects.push_back({"<< >>", stream});
    }
    return fonts::testing::build_pdf(objects);
}

struct Interpreted {
    pdf::Document document;
    fonts::FontCache cache;
    InterpretedPageText text;
};

std::unique_ptr<Interpreted> interpret(const std::string& pdf) {
    auto out = std::make_unique<Interpreted>();
    out->document = fonts::testing::parse_test_pdf(pdf);
    const pdf::Dictionary& page = **out->document.get_dictionary({3, 0});
    const content::PageContents contents = content::read_page_contents(out->document, page);
    const pdf::Dictionary* resources = pdf::dictionary_of(*page.get("Resources"));
    out->text = interpret_page_text_runs(out->document, contents, resources, out->cache);
    return out;
}

std::string text_of(const InterpretedRun& run) {
    std::string out;
    for (const InterpretedGlyph& glyph : run.glyphs) {
        out += glyph.text;
    }
    return out;
}

TEST(InterpretPageTextRuns, StrokedSegmentIsADecorationCandidate) {
    const auto page = interpret(page_pdf(
        {"BT /F1 12 Tf 72 700 Td (Underlined) Tj ET 0 0 1 RG 2 w 72 697 m 130 697 l S "
         "72 650 m 100 650 l 120 660 l S"}));
    ASSERT_EQ(page->text.decorations.size(), 1U) << "a two-segment path is no decoration";
    const DecorationCandidate& line = page->text.decorations[0];
    EXPECT_TRUE(line.infer_kind);
    EXPECT_EQ(line.colour, (TextColor{RgbColor{0, 0, 1}}));
    EXPECT_FLOAT_EQ(line.corners[0][0], 72);
    EXPECT_FLOAT_EQ(line.corners[0][1], 696);
    EXPECT_FLOAT_EQ(line.corners[2][0], 130);
    EXPECT_FLOAT_EQ(line.corners[2][1], 698);
}

TEST(InterpretPageTextRuns, StrokedUnderlineStylesTheTextItUnderlines) {
    const std::string pdf = page_pdf(
        {"BT /F1 12 Tf 72 700 Td (Underlined words) Tj ET 0 g 0.6 w 72 698 m 160 698 l S"});
    pdf::Document document = fonts::testing::parse_test_pdf(pdf);
    fonts::FontCache cache;
    const auto page_layout = api::build_page_text_layout(
        document, cache, 0, {3, 0}, 1, 1, ViewPlacement{{0, 0, 612, 792}, 1, 0}, {});
    ASSERT_TRUE(page_layout.has_value());
    ASSERT_EQ(page_layout->layouts.size(), 1U);
    ASSERT_TRUE(page_layout->layouts[0].has_value());
    const LayoutModel& model = page_layout->layouts[0]->model;
    ASSERT_FALSE(model.glyphs.empty());
    EXPECT_TRUE(model.styles[model.glyphs[0].style].underline);
}

TEST(InterpretPageTextRuns, LayersOffByDefaultAreLeftOut) {
    const std::string content =
        "/OC /L1 BDC BT /F1 12 Tf 72 700 Td (Hidden note) Tj ET 0 0 1 rg 72 690 50 2 re f EMC "
        "BT /F1 12 Tf 72 600 Td (Shown) Tj ET";
    const auto off = interpret(page_pdf({content}, "/OCProperties << /OCGs [5 0 R] /D << /OFF [5 0 R] >> >>"));
    ASSERT_EQ(off->text.runs.size(), 1U);
    EXPECT_EQ(text_of(off->text.runs[0]), "Shown");
    EXPECT_TRUE(off->text.decorations.empty());
    const auto on = interpret(page_pdf({content}, "/OCProperties << /OCGs [5 0 R] /D << >> >>"));
    ASSERT_EQ(on->text.runs.size(), 2U);
    EXPECT_EQ(text_of(on->text.runs[0]), "Hidden note");
    EXPECT_EQ(on->text.decorations.size(), 1U);
}

TEST(InterpretPageTextRuns, TextSplitAcrossStreamsIsNoted) {
    const auto page = interpret(page_pdf({"BT /F1 12 Tf 72 700 Td (Across", " streams) Tj ET",
                                          "BT /F1 12 Tf 72 600 Td (Whole) Tj ET"}));
    ASSERT_EQ(page->text.runs.size(), 2U);
    EXPECT_EQ(page->text.runs[0].lock_text, "opérateur à cheval sur deux flux de /Contents");
    EXPECT_FALSE(page->text.runs[1].lock_text.has_value());
}

TEST(InterpretPageTextRuns, OwnBlockMarksGiveTheSavedLayout) {
    const std::string block =
        "\n/TavikBlock <</V 1 /O [72 700] /W 300 /A 2 /LS 14 /LZ 12 /FI 0 /H 80 /Fit 0.5 /LB [3] "
        "/P [<<>> <</S [2 14] /L 20 /K 1 /LV 2>>]>> BDC\nq\n"
        "/TavikPara <</I 0>> BDC\nBT /F1 12 Tf 72 700 Td (First) Tj ET\nEMC\n"
        "/TavikPara <</I 1>> BDC\nBT /F1 12 Tf 92 686 Td (Second) Tj ET\nEMC\nQ\nEMC\n"
        "BT /F1 12 Tf 72 500 Td (Plain) Tj ET";
    const auto page = interpret(page_pdf({block}));
    ASSERT_EQ(page->text.runs.size(), 3U);
    const auto& first = page->text.runs[0];
    ASSERT_TRUE(first.saved_layout);
    EXPECT_EQ(first.paragraph_index, 0U);
    EXPECT_EQ(page->text.runs[1].paragraph_index, 1U);
    EXPECT_EQ(page->text.runs[1].saved_layout, first.saved_layout);
    const SavedBlockLayout& saved = *first.saved_layout;
    EXPECT_EQ(saved.origin, (std::array<float, 2>{72, 700}));
    EXPECT_EQ(saved.width, 300);
    EXPECT_EQ(saved.alignment, 2);
    EXPECT_EQ(saved.line_spacing, 14);
    EXPECT_EQ(saved.max_height, 80);
    EXPECT_EQ(saved.fit_allowed, 1);
    EXPECT_EQ(saved.fit_scale, 0.5F);
    EXPECT_EQ(saved.line_breaks, (std::vector<std::uint64_t>{3}));
    ASSERT_EQ(saved.paragraphs.size(), 2U);
    EXPECT_EQ(saved.paragraphs[1].line_spacing_kind, 2U);
    EXPECT_EQ(saved.paragraphs[1].left_indent, 20);
    EXPECT_EQ(saved.paragraphs[1].list_kind, 1);
    EXPECT_EQ(saved.paragraphs[1].list_level, 2);
    EXPECT_FALSE(page->text.runs[2].saved_layout);
    EXPECT_FALSE(page->text.runs[2].paragraph_index);
    // A dictionary the program did not write is no saved layout.
    const auto foreign = interpret(page_pdf({"/TavikBlock <</W 300>> BDC BT /F1 12 Tf 72 700 Td (x) Tj ET EMC"}));
    ASSERT_EQ(foreign->text.runs.size(), 1U);
    EXPECT_FALSE(foreign->text.runs[0].saved_layout);
}

TEST(InterpretPageTextRuns, PageWithoutTextHasNoRuns) {
    const auto page = interpret(page_pdf({"0 0 1 rg 10 10 50 50 re f"}));
    EXPECT_TRUE(page->text.runs.empty());
}

} // namespace
} // namespace quorvane::core::text_edit::layout
