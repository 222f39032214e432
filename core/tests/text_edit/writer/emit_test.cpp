#include "core/src/text_edit/writer/emit/emit.hpp"

#include "core/src/text_edit/writer/emit/show_items.hpp"
#include "core/tests/text_edit/writer/table_font.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace quorvane::core::text_edit::writer::emit {
namespace {

using testing::TableFont;

std::shared_ptr<const fonts::PdfFont> letters_font() {
    return std::make_shared<TableFont>(
        "Lettres", std::map<char, float>{{'A', 600}, {'B', 500}, {'C', 700}, {' ', 250}, {'H', 722.5F}});
}

struct Fixture {
    layout::LayoutModel model{};
    BlockEmitContext context{};
    std::shared_ptr<const fonts::PdfFont> font = letters_font();

    explicit Fixture(std::vector<layout::TextStyle> styles = {}) {
        if (styles.empty()) {
            styles.push_back(plain_style());
        }
        model.styles = std::move(styles);
        for (auto& style : model.styles) {
            style.font = font;
            context.slots.push_back(FontSlot{.resource_name = "F1", .font = font, .document_font = false});
        }
        context.model = &model;
    }

    static layout::TextStyle plain_style() {
        layout::TextStyle style;
        style.font_size = 10;
        style.fill_color = layout::TextColor{layout::GrayColor{0}};
        return style;
    }

    // A segment of `text` whose advances are the font's widths at size 10.
    layout::ComposedRun segment(const std::string& text, std::uint64_t style = 0, float x = 50) const {
        layout::ComposedRun run;
        run.text = text;
        run.style = style;
        run.page_origin = {x, 100};
        for (const fonts::DecodedGlyph& g : font->decode(text)) {
            run.advances.push_back(g.width / 100);
        }
        return run;
    }
};

TEST(PdfNumberString, WritesShortDecimalsWithoutExponent) {
    EXPECT_EQ(pdf_number_string(100.0F), "100");
    EXPECT_EQ(pdf_number_string(0.1F), "0.1");
    EXPECT_EQ(pdf_number_string(-0.0F), "0");
    EXPECT_EQ(pdf_number_string(1e-7F), "0");
    EXPECT_EQ(pdf_number_string(1.0F / 3), "0.333333");
    EXPECT_EQ(pdf_number_string(std::numeric_limits<float>::quiet_NaN()), "0");
    const float values[] = {1, -2.5F, 0};
    EXPECT_EQ(join_pdf_numbers(values), "1 -2.5 0");
}

TEST(WriteShowItems, MergesNeighboursAndBreaksAtOperators) {
    std::string out;
    const std::vector<ShowItem> items{
        ShowItem::glyphs(std::string("\x00\x41", 2)),
        ShowItem::adjustment(-10),
        ShowItem::adjustment(-2.5F),
        ShowItem::glyphs(std::string("\x00\x42", 2)),
        ShowItem::glyphs(std::string("\x00\x43", 2)),
        ShowItem::adjustment(0.0000001F),
        ShowItem::line("EMC"),
        ShowItem::glyphs("Z"),
    };
    write_show_items(out, items);
    EXPECT_EQ(out, "[<0041> -12.5 <00420043>] TJ\nEMC\n[<5A>] TJ");
    out.clear();
    write_show_items(out, {});
    EXPECT_EQ(out, "[] TJ");
    out.clear();
    const std::vector<ShowItem> closing{ShowItem::line("/ReversedChars BMC"), ShowItem::glyphs("A"), ShowItem::line("EMC")};
    write_show_items(out, closing);
    EXPECT_EQ(out, "/ReversedChars BMC\n[<41>] TJ\nEMC\n");
}

TEST(FormatColorOperator, EachColourKindWithItsOperators) {
    EXPECT_EQ(format_color_operator({layout::GrayColor{0.5F}}, true), "0.5 g");
    EXPECT_EQ(format_color_operator({layout::RgbColor{1, 0, 0.25F}}, false), "1 0 0.25 RG");
    EXPECT_EQ(format_color_operator({layout::CmykColor{0, 0, 0, 1}}, true), "0 0 0 1 k");
    EXPECT_EQ(
        format_color_operator({layout::NamedColor{"Cs 1", {0.2F}, std::string("P1")}}, true),
        "/Cs#201 cs 0.2 /P1 scn");
    EXPECT_EQ(format_color_operator({layout::NamedColor{"P", {}, std::string("Pat")}}, false), "/P CS /Pat SCN");
}

TEST(ActualTextHexString, Utf16WithByteOrderMark) {
    EXPECT_EQ(actual_text_hex_string("A\u00AD"), "<FEFF004100AD>");
    EXPECT_EQ(actual_text_hex_string("\U0001F600"), "<FEFFD83DDE00>");
}

TEST(EmitTextOperators, SecondSegmentInTheSameStyleWritesOnlyItsMatrixAndText) {
    Fixture f;
    std::string out;
    ASSERT_EQ(emit_text_operators(f.context, out, f.segment("AB"), false, 0, 2, false), true);
    EXPECT_EQ(out, "/F1 10 Tf 0 Tc 0 Tw 100 Tz 0 Ts 0 Tr\n0 g\n1 0 0 1 50 100 Tm\n[<4142>] TJ\n");
    out.clear();
    ASSERT_EQ(emit_text_operators(f.context, out, f.segment("C", 0, 70), false, 0, 1, false), true);
    EXPECT_EQ(out, "1 0 0 1 70 100 Tm\n[<43>] TJ\n");
}

TEST(EmitTextOperators, SliceStartsAlongTheBaselineAndFollowsTheLayout) {
    Fixture f;
    layout::ComposedRun run = f.segment("ABC");
    run.advances[1] = 7; // the layout put C 2 units further than B's width
    std::string out;
    ASSERT_EQ(emit_text_operators(f.context, out, run, false, 1, 3, false), true);
    // B starts 6 units in; after B the pen must move 7, B shows 5: −200.
    EXPECT_NE(out.find("1 0 0 1 56 100 Tm\n[<42> -200 <43>] TJ\n"), std::string::npos) << out;
}

TEST(EmitTextOperators, SpacesTheFontCannotShowWriteNothing) {
    Fixture f;
    f.font = std::make_shared<TableFont>("SansEspace", std::map<char, float>{{'A', 600}});
    f.context.slots[0].font = f.font;
    f.model.styles[0].font = f.font;
    layout::ComposedRun run;
    run.text = "  ";
    run.advances = {2.5F, 2.5F};
    std::string out = "kept";
    ASSERT_EQ(emit_text_operators(f.context, out, run, false, 0, 2, false), false);
    EXPECT_EQ(out, "kept");
}

TEST(EmitTextOperators, SoftHyphenIsACancelledSpaceWithItsText) {
    Fixture f;
    f.model.styles[0].char_spacing = 1;
    f.model.styles[0].word_spacing = 2;
    layout::ComposedRun run;
    run.text = "A\u00ADB";
    run.page_origin = {0, 0};
    run.advances = {7, 0, 6};
    std::string out;
    ASSERT_EQ(emit_text_operators(f.context, out, run, false, 0, 3, false), true);
    // The space shows 2.5 + 1 Tc + 2 Tw = 5.5, cancelled by +550.
    EXPECT_NE(
        out.find("[<41>] TJ\n/Span <</ActualText <FEFF00AD>>> BDC\n[<20> 550] TJ\nEMC\n[<42>] TJ"),
        std::string::npos)
        << out;
}

TEST(EmitTextOperators, LetterMissingFromTheFontIsRefused) {
    Fixture f;
    std::string out = "kept";
    auto result = emit_text_operators(f.context, out, f.segment("AxB"), false, 0, 3, false);
    ASSERT_FALSE(result.has_value());
    EXPECT_EQ(result.error(), "caractère « x » absent de la police Lettres");
    EXPECT_EQ(out, "kept");
}

TEST(EmitTextOperators, RefusalsComeInOrder) {
    struct Case {
        const char* name;
        void (*change)(Fixture&, layout::ComposedRun&);
        const char* error;
    };
    const Case cases[] = {
        {"style", [](Fixture&, layout::ComposedRun& r) { r.style = 3; }, "style de segment inconnu"},
        {"slot", [](Fixture& f, layout::ComposedRun&) { f.context.slots[0].resource_name.reset(); },
         "police du segment non résolue"},
        {"matrix", [](Fixture& f, layout::ComposedRun&) { f.model.styles[0].matrix = {1, 0, 2, 0}; },
         "matrice de texte dégénérée"},
        {"scale", [](Fixture& f, layout::ComposedRun&) { f.model.styles[0].horizontal_scale = 0; },
         "corps ou échelle horizontale nuls"},
        {"size", [](Fixture& f, layout::ComposedRun&) {
             f.model.styles[0].font_size = std::numeric_limits<float>::infinity();
         },
         "corps ou échelle horizontale nuls"},
    };
    for (const Case& c : cases) {
        Fixture f;
        layout::ComposedRun run = f.segment("A");
        c.change(f, run);
        std::string out;
        auto result = emit_text_operators(f.context, out, run, false, 0, 1, false);
        ASSERT_FALSE(result.has_value()) << c.name;
        EXPECT_EQ(result.error(), c.error) << c.name;
        EXPECT_TRUE(out.empty()) << c.name;
    }
}

TEST(EmitTextOperators, SyntheticBoldInFillModeStrokesWithTheFillColour) {
    Fixture f;
    f.model.styles[0].synthetic_bold = true;
    f.model.styles[0].fill_color = {layout::RgbColor{1, 0, 0}};
    f.model.styles[0].stroke_color = {layout::GrayColor{0.5F}};
    f.context.block = {2, 0, 0, 2, 0, 0};
    std::string out;
    ASSERT_EQ(emit_text_operators(f.context, out, f.segment("A"), false, 0, 1, false), true);
    // Width 10 / 35 × sqrt(4).
    EXPECT_EQ(
        out,
        "/F1 10 Tf 0 Tc 0 Tw 100 Tz 0 Ts 2 Tr\n1 0 0 rg\n1 0 0 RG\n0.571429 w\n2 0 0 2 100 200 Tm\n"
        "[<41>] TJ\n");
}

TEST(EmitTextOperators, OpacityNeedsAnEntryAndIsWrittenOnce) {
    for (const bool with_entry : {true, false}) {
        Fixture f;
        f.model.styles[0].fill_opacity = 0.5F;
        if (with_entry) {
            f.context.opacities = {{500, "Tavik1"}, {1000, "Tavik2"}};
        }
        std::string out;
        ASSERT_EQ(emit_text_operators(f.context, out, f.segment("A"), false, 0, 1, false), true);
        ASSERT_EQ(emit_text_operators(f.context, out, f.segment("B"), false, 0, 1, false), true);
        const std::size_t first = out.find(" gs\n");
        if (with_entry) {
            ASSERT_NE(first, std::string::npos);
            EXPECT_NE(out.find("/Tavik1 gs\n"), std::string::npos);
            EXPECT_EQ(out.find(" gs\n", first + 1), std::string::npos);
        } else {
            EXPECT_EQ(first, std::string::npos);
        }
    }
}

TEST(EmitTextOperators, FractionalWidthMovesThePenWithTd) {
    Fixture f;
    std::string out;
    layout::ComposedRun run = f.segment("AHB");
    ASSERT_EQ(emit_text_operators(f.context, out, run, false, 0, 3, false), true);
    // H is 722.5 wide: after A H, the pen is at 6 + 7.225 from the start.
    EXPECT_NE(out.find("[<4148>] TJ\n13.225 0 Td\n[<42>] TJ"), std::string::npos) << out;
}

TEST(EmitTextOperators, ReversedRunIsMarked) {
    Fixture f;
    std::string out;
    ASSERT_EQ(emit_text_operators(f.context, out, f.segment("AB"), false, 0, 2, true), true);
    EXPECT_NE(out.find("/ReversedChars BMC\n[<4142>] TJ\nEMC\n"), std::string::npos) << out;
}

TEST(EmitTextOperators, SourceCodesAreCopiedForTheDocumentFont) {
    Fixture f;
    f.context.slots[0].document_font = true;
    // The page showed "A" with code 0x0041 as a two-byte code.
    std::vector<SourceRun> runs(1);
    runs[0].font = f.font;
    runs[0].size = 10;
    runs[0].items = {SourceItem{.code = 0x41, .length = 2, .position = {0, 0}, .span = nullptr}};
    f.context.source_runs = runs;
    layout::LayoutGlyph a;
    a.source_line = 0;
    a.source_run = 0;
    a.source_glyph = 0;
    a.code_point = U'A';
    layout::LayoutGlyph b;
    b.code_point = U'B';
    f.model.glyphs = {a, b};
    layout::ComposedRun run = f.segment("AB");
    run.first_glyph = 0;
    run.end_glyph = 2;
    std::string out;
    ASSERT_EQ(emit_text_operators(f.context, out, run, false, 0, 2, false), true);
    EXPECT_NE(out.find("[<004142>] TJ"), std::string::npos) << out;
    out.clear();
    f.context.state = {};
    ASSERT_EQ(emit_text_operators(f.context, out, run, true, 0, 2, false), true);
    EXPECT_NE(out.find("[<4142>] TJ"), std::string::npos) << out;
}

TEST(FillOpacityThousandths, ClampsAndRounds) {
    EXPECT_EQ(fill_opacity_thousandths(0.5F), 500U);
    EXPECT_EQ(fill_opacity_thousandths(0.0004F), 0U);
    EXPECT_EQ(fill_opacity_thousandths(1.7F), 1000U);
    EXPECT_EQ(fill_opacity_thousandths(-1), 0U);
    EXPECT_EQ(fill_opacity_thousandths(std::numeric_limits<float>::quiet_NaN()), 0U);
    EXPECT_EQ(fill_opacity_thousandths(0.0005F), 1U);
}

} // namespace
} // namespace quorvane::core::text_edit::writer::emit
