#include "core/src/text_edit/api/cache.hpp"

#include "core/tests/text_edit/api/page_text_pdf.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quorvane::core::text_edit::api {
namespace {

using layout::BlockLockKind;

std::string text_line(const std::string& font, int size, float x, float y, const std::string& text) {
    return "BT /" + font + " " + std::to_string(size) + " Tf " + std::to_string(x) + " " +
           std::to_string(y) + " Td (" + text + ") Tj ET\n";
}

struct Built {
    pdf::Document document;
    fonts::FontCache cache;
    std::expected<PageTextLayout, error::CoreError> layout;
};

std::unique_ptr<Built> build(
    const std::string& content,
    const std::string& form = "",
    layout::ReachableFromOtherPage reachable = {},
    const std::string& resources = "4 0 R",
    layout::ViewPlacement placement = {{0, 0, 612, 792}, 1, 0},
    pdf::ObjectId page = {3, 0}) {
    auto built = std::make_unique<Built>();
    built->document =
        fonts::testing::parse_test_pdf(testing::page_text_pdf(content, form, resources));
    built->layout = build_page_text_layout(
        built->document, built->cache, 0, page, 1.0F, 7, placement, reachable);
    return built;
}

std::vector<std::string> key_texts(const PageTextLayout& layout) {
    std::vector<std::string> out;
    for (const BlockInfo& info : layout.block_infos) {
        out.push_back(info.key_text);
    }
    return out;
}

TEST(PageTextLayout, TwoColumnsGiveOneBlockEach) {
    std::string content;
    const char* left[] = {"Left column line one", "and its second line", "with a third line"};
    const char* right[] = {"Right column begins", "goes on one more", "and ends right here"};
    for (int i = 0; i < 3; ++i) {
        content += text_line("F1", 12, 72, 700 - 14.0F * i, left[i]);
        content += text_line("F1", 12, 330, 700 - 14.0F * i, right[i]);
    }
    const auto built = build(content);
    ASSERT_TRUE(built->layout.has_value());
    const PageTextLayout& page = *built->layout;
    EXPECT_EQ(
        key_texts(page),
        (std::vector<std::string>{
            "Left column line one and its second line with a third line",
            "Right column begins goes on one more and ends right here"}));
    ASSERT_EQ(page.blocks.size(), 2U);
    for (std::size_t b = 0; b < 2; ++b) {
        const BlockInfo& info = page.block_infos[b];
        EXPECT_FALSE(info.lock.has_value()) << layout::lock_reason_text(*info.lock);
        EXPECT_EQ(info.line_rects.size(), 3U);
        EXPECT_EQ(info.block_index, b);
        EXPECT_EQ(info.generation, 7U);
        EXPECT_FLOAT_EQ(info.angle, 0);
        EXPECT_NEAR(page.blocks[b].line_spacing, 14, 1e-3);
        ASSERT_TRUE(page.layouts[b].has_value());
    }
    // The left block lies left of the right one, and its top line's box sits
    // below the page top by 792 − 700 minus the ascent.
    EXPECT_LT(page.block_infos[0].bounds[2], page.block_infos[1].bounds[0]);
    EXPECT_NEAR(page.block_infos[0].line_rects[0][1], 792 - 700 - 12 * 0.718, 0.05);
    EXPECT_NEAR(page.block_infos[0].line_rects[0][3], 792 - 700 + 12 * 0.207, 0.05);
    EXPECT_NEAR(page.block_infos[0].bounds[0], 72, 1e-3);
}

TEST(PageTextLayout, MixedFontsStayInOneLineWithTheirOwnStyles) {
    const auto built = build(
        "BT /F1 12 Tf 72 700 Td (Plain ) Tj /F2 12 Tf (bold) Tj /F1 12 Tf ( tail) Tj ET\n");
    ASSERT_TRUE(built->layout.has_value());
    const PageTextLayout& page = *built->layout;
    ASSERT_EQ(key_texts(page), std::vector<std::string>{"Plain bold tail"});
    const layout::LayoutModel& model = page.layouts[0]->model;
    ASSERT_EQ(model.styles.size(), 2U);
    std::string bold_text;
    for (const layout::LayoutGlyph& glyph : model.glyphs) {
        if (model.styles[glyph.style].font->name() == "Helvetica-Bold") {
            bold_text.push_back(static_cast<char>(glyph.code_point));
        }
    }
    EXPECT_EQ(bold_text, "bold");
    // Runs carry the page's editing fonts: text already shown encodes with the
    // page's own codes.
    EXPECT_EQ(*page.runs[0].style.font->encode("Plain"), "Plain");
}

TEST(PageTextLayout, RotatedTextHasItsOnScreenAngle) {
    struct Case {
        std::string matrix;
        float angle;
    };
    for (const Case& c : {Case{"0 1 -1 0 300 300", 90}, Case{"-1 0 0 -1 300 300", 180},
                          Case{"0 -1 1 0 300 300", -90}}) {
        const auto built = build("BT /F1 12 Tf " + c.matrix + " Tm (Rotated text) Tj ET\n");
        ASSERT_TRUE(built->layout.has_value());
        const PageTextLayout& page = *built->layout;
        ASSERT_EQ(key_texts(page), std::vector<std::string>{"Rotated text"}) << c.matrix;
        EXPECT_NEAR(page.block_infos[0].angle, c.angle, 1e-3) << c.matrix;
        EXPECT_FALSE(page.block_infos[0].lock.has_value());
    }
}

TEST(PageTextLayout, ListItemsAreBlocksOfTheirOwnWithHangingIndent) {
    const std::string content =
        text_line("F1", 12, 72, 700, "1.  A long first item of the list that runs") +
        text_line("F1", 12, 86, 686, "on to a second line") +
        text_line("F1", 12, 72, 672, "2.  Second item") +
        text_line("F1", 12, 72, 658, "3.  Third item");
    const auto built = build(content);
    ASSERT_TRUE(built->layout.has_value());
    const PageTextLayout& page = *built->layout;
    EXPECT_EQ(
        key_texts(page),
        (std::vector<std::string>{
            "1.  A long first item of the list that runs on to a second line",
            "2.  Second item",
            "3.  Third item"}));
    EXPECT_NEAR(page.blocks[0].first_line_indent, -14, 1e-3);
    EXPECT_EQ(page.blocks[0].alignment, 0);
}

TEST(PageTextLayout, RightToLeftBlockKeepsItsLayoutAndIsLocked) {
    const auto built = build(text_line("F3", 12, 72, 700, "ABC DE"));
    ASSERT_TRUE(built->layout.has_value());
    const PageTextLayout& page = *built->layout;
    ASSERT_EQ(page.blocks.size(), 1U);
    EXPECT_TRUE(page.blocks[0].right_to_left);
    ASSERT_TRUE(page.block_infos[0].lock.has_value());
    EXPECT_EQ(page.block_infos[0].lock->kind, BlockLockKind::Rtl);
    EXPECT_TRUE(page.layouts[0].has_value());
    // Logical alef bet gimel, space, dalet he; shown right to left.
    EXPECT_EQ(page.block_infos[0].key_text, "\u05D4\u05D3 \u05D2\u05D1\u05D0");
}

TEST(PageTextLayout, LocksFromTheRunsOfABlock) {
    struct Case {
        std::string content;
        BlockLockKind kind;
        std::string text;
    };
    const std::vector<Case> cases{
        {"BT 3 Tr /F1 12 Tf 72 700 Td (Hidden words) Tj ET\n", BlockLockKind::Ocr,
         "texte invisible (Tr 3), calque de reconnaissance de caractères d'une image"},
        {text_line("F9", 12, 72, 700, "Unknown font"), BlockLockKind::FontProblem,
         "police «  » inutilisable : police absente des ressources"},
        {"BT 72 700 Td (No font) Tj ET\n", BlockLockKind::Other,
         "réécriture risquée : aucune police sélectionnée (Tf)"},
    };
    for (const Case& c : cases) {
        const auto built = build(c.content);
        ASSERT_TRUE(built->layout.has_value());
        ASSERT_EQ(built->layout->block_infos.size(), 1U) << c.content;
        const auto& lock = built->layout->block_infos[0].lock;
        ASSERT_TRUE(lock.has_value()) << c.content;
        EXPECT_EQ(lock->kind, c.kind) << c.content;
        EXPECT_EQ(layout::lock_reason_text(*lock), c.text);
    }
}

TEST(PageTextLayout, FormDrawnTwiceIsRepeatedAndSharedWhenOnAnotherPage) {
    const std::string page = "q /X1 Do Q q 1 0 0 1 0 -200 cm /X1 Do Q\n";
    const std::string form = text_line("F1", 12, 72, 700, "Form text");
    const auto repeated = build(page, form);
    ASSERT_TRUE(repeated->layout.has_value());
    ASSERT_EQ(repeated->layout->block_infos.size(), 2U);
    for (const BlockInfo& info : repeated->layout->block_infos) {
        ASSERT_TRUE(info.lock.has_value());
        EXPECT_EQ(info.lock->kind, BlockLockKind::Repeated);
    }
    const auto shared = build(page, form, [](pdf::ObjectId form_id, pdf::ObjectId page_id) {
        return form_id == pdf::ObjectId{10, 0} && page_id == pdf::ObjectId{3, 0};
    });
    ASSERT_TRUE(shared->layout.has_value());
    for (const BlockInfo& info : shared->layout->block_infos) {
        ASSERT_TRUE(info.lock.has_value());
        EXPECT_EQ(info.lock->kind, BlockLockKind::Shared);
    }
    // Drawn once, the form's text is editable.
    const auto once = build("/X1 Do\n", form);
    ASSERT_TRUE(once->layout.has_value());
    ASSERT_EQ(once->layout->block_infos.size(), 1U);
    EXPECT_FALSE(once->layout->block_infos[0].lock.has_value());
    EXPECT_EQ(once->layout->block_infos[0].key_text, "Form text");
}

TEST(PageTextLayout, PaintedUnderlineAndProgramMarksBecomeStyles) {
    const std::string content =
        text_line("F1", 10, 72, 700, "Underlined words") + "0 0 1 rg 72 698.6 80 0.8 re f\n" +
        "/TavikBold BMC " + text_line("F1", 10, 72, 686, "Bold by mark") + "EMC\n";
    const auto built = build(content);
    ASSERT_TRUE(built->layout.has_value());
    const PageTextLayout& page = *built->layout;
    ASSERT_EQ(key_texts(page), std::vector<std::string>{"Underlined words Bold by mark"});
    ASSERT_EQ(page.decoration_sources[0].size(), 1U);
    EXPECT_EQ(page.decoration_sources[0][0].line, 0U);
    const layout::LayoutModel& model = page.layouts[0]->model;
    std::string underlined;
    std::string bold;
    for (const layout::LayoutGlyph& glyph : model.glyphs) {
        const layout::TextStyle& style = model.styles[glyph.style];
        if (style.underline) {
            underlined.push_back(static_cast<char>(glyph.code_point));
        }
        if (style.synthetic_bold) {
            bold.push_back(static_cast<char>(glyph.code_point));
        }
        EXPECT_FALSE(style.marked_bold);
    }
    EXPECT_EQ(underlined, "Underlined words");
    EXPECT_EQ(bold, "Bold by mark");
}

TEST(PageTextLayout, UnreadablePageIsTheOnlyError) {
    const auto built = build(text_line("F1", 12, 72, 700, "x"), "", {}, "4 0 R",
                             {{0, 0, 612, 792}, 1, 0}, pdf::ObjectId{99, 0});
    ASSERT_FALSE(built->layout.has_value());
    EXPECT_EQ(built->layout.error().tag(), 11);
    const auto* damaged = built->layout.error().get_if<error::DamagedStructure>();
    ASSERT_NE(damaged, nullptr);
    EXPECT_EQ(damaged->text, "page (99, 0) illisible : object ID 99 0 not found");
}

TEST(PageTextLayout, ResourcesThatAreNotADictionaryGiveMissingFonts) {
    const auto built = build(text_line("F1", 12, 72, 700, "Text"), "", {}, "[4 0 R]");
    ASSERT_TRUE(built->layout.has_value());
    ASSERT_EQ(built->layout->block_infos.size(), 1U);
    ASSERT_TRUE(built->layout->block_infos[0].lock.has_value());
    EXPECT_EQ(built->layout->block_infos[0].lock->kind, BlockLockKind::FontProblem);
}

TEST(PageTextLayout, QuarterTurnPageMapsLineBoxes) {
    const auto built = build(text_line("F1", 10, 100, 200, "Turned"), "", {}, "4 0 R",
                             {{0, 0, 612, 792}, 2, 1});
    ASSERT_TRUE(built->layout.has_value());
    const BlockInfo& info = built->layout->block_infos[0];
    // Rotation 1 maps (x, y) to (y·s, x·s): the baseline at y = 200 becomes
    // view x = 400, the text's start at x = 100 view y = 200.
    EXPECT_NEAR(info.bounds[0], (200 - 10 * 0.207) * 2, 0.05);
    EXPECT_NEAR(info.bounds[2], (200 + 10 * 0.718) * 2, 0.05);
    EXPECT_NEAR(info.bounds[1], 200, 0.05);
    EXPECT_NEAR(info.angle, -90, 1e-3);
}

} // namespace
} // namespace quorvane::core::text_edit::api
