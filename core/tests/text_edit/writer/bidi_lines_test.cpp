#include "core/src/text_edit/writer/emit/bidi_lines.hpp"

#include "core/src/support/utf8.hpp"
#include "core/tests/text_edit/writer/table_font.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace quorvane::core::text_edit::writer::emit {
namespace {

using testing::TableFont;

// Latin letters, space, digits and the Hebrew letters alef to dalet (codes
// 0x80 to 0x83), each 500 wide.
std::shared_ptr<const fonts::PdfFont> mixed_font() {
    std::map<char32_t, TableFont::Glyph> glyphs;
    for (char32_t c = U'a'; c <= U'z'; ++c) {
        glyphs[c] = {static_cast<std::uint8_t>(c), 500};
    }
    for (char32_t c = U'0'; c <= U'9'; ++c) {
        glyphs[c] = {static_cast<std::uint8_t>(c), 500};
    }
    glyphs[U' '] = {0x20, 500};
    for (char32_t c = 0x05D0; c <= 0x05D3; ++c) {
        glyphs[c] = {static_cast<std::uint8_t>(0x80 + (c - 0x05D0)), 500};
    }
    return std::make_shared<TableFont>("Mixte", std::move(glyphs));
}

struct Block {
    layout::LayoutModel model{};
    layout::ComposedBlock composed{};
    BlockEmitContext context{};
    std::shared_ptr<const fonts::PdfFont> font = mixed_font();

    Block() {
        layout::TextStyle style;
        style.font = font;
        style.font_size = 10;
        model.styles.push_back(style);
        context.model = &model;
        context.lines = &composed;
        context.slots.push_back(FontSlot{.resource_name = "F1", .font = font, .document_font = false});
    }

    // A line of one segment over `text`, appended to the model's glyphs.
    void add_line(std::u32string_view text, std::uint64_t paragraph, std::optional<std::string> label = {}) {
        layout::ComposedLine line;
        line.first_glyph = model.glyphs.size();
        layout::ComposedRun run;
        run.first_glyph = model.glyphs.size();
        for (const char32_t ch : text) {
            layout::LayoutGlyph glyph;
            glyph.code_point = ch;
            model.glyphs.push_back(glyph);
            run.advances.push_back(5);
        }
        run.text = support::to_utf8(text);
        run.end_glyph = model.glyphs.size();
        run.page_origin = {10, 100 - 12.0F * static_cast<float>(composed.lines.size())};
        line.end_glyph = model.glyphs.size();
        line.paragraph = paragraph;
        line.runs.push_back(run);
        if (label) {
            layout::ComposedRun l;
            l.text = *label;
            l.advances.assign(support::decode_utf8(*label).size(), 5);
            line.label = l;
        }
        composed.lines.push_back(line);
    }
};

std::size_t count_of(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++n;
    }
    return n;
}

TEST(WriteBidiLines, ParagraphsAreMarkedOncePerParagraph) {
    Block b;
    b.context.properties = "<</V 1>>";
    b.add_line(U"ab", 0);
    b.add_line(U"cd", 0);
    b.add_line(U"ef", 1);
    const std::size_t lines[] = {0, 1, 2};
    auto text = write_bidi_lines(b.context, lines, true);
    ASSERT_TRUE(text.has_value()) << text.error();
    EXPECT_TRUE(text->starts_with("\n/TavikBlock <</V 1>> BDC\nq\n/TavikPara <</I 0>> BDC\nBT\n")) << *text;
    EXPECT_NE(text->find("ET\nEMC\n/TavikPara <</I 1>> BDC\nBT\n"), std::string::npos) << *text;
    EXPECT_TRUE(text->ends_with("ET\nEMC\nQ\nEMC\n")) << *text;
    EXPECT_EQ(count_of(*text, "/TavikPara"), 2U);
}

TEST(WriteBidiLines, HebrewBetweenLatinIsReversedInItsOwnTextObject) {
    Block b;
    b.add_line(U"ab \u05D0\u05D1 cd", 0);
    const std::size_t lines[] = {0};
    auto text = write_bidi_lines(b.context, lines, false);
    ASSERT_TRUE(text.has_value()) << text.error();
    // Three items: "ab ", the Hebrew word reversed, " cd"; the middle one is
    // cut off by ET/BT on both sides.
    EXPECT_TRUE(text->starts_with("\nq BT\n")) << *text;
    EXPECT_NE(text->find("[<616220>] TJ\nET\nBT\n"), std::string::npos) << *text;
    EXPECT_NE(text->find("/ReversedChars BMC\n[<8081>] TJ\nEMC\n"), std::string::npos) << *text;
    EXPECT_NE(text->find("ET\nBT\n1 0 0 1 35 100 Tm\n[<206364>] TJ"), std::string::npos) << *text;
    EXPECT_EQ(count_of(*text, "ET\nBT\n"), 2U);
}

TEST(WriteBidiLines, NumbersInsideASpanKeepTheirOrder) {
    Block b;
    b.add_line(U"\u05D0 2024 \u05D1", 0);
    const std::size_t lines[] = {0};
    auto text = write_bidi_lines(b.context, lines, false);
    ASSERT_TRUE(text.has_value()) << text.error();
    // Second word with its leading space (reversed), 2024, first word with
    // its trailing space (reversed); each piece shows its glyphs from its
    // first, the reversed ones inside ReversedChars.
    const std::size_t second = text->find("/ReversedChars BMC\n[<2081>] TJ");
    const std::size_t number = text->find("[<32303234>] TJ");
    const std::size_t first = text->find("/ReversedChars BMC\n[<8020>] TJ");
    ASSERT_NE(second, std::string::npos) << *text;
    ASSERT_NE(number, std::string::npos) << *text;
    ASSERT_NE(first, std::string::npos) << *text;
    EXPECT_LT(second, number);
    EXPECT_LT(number, first);
}

TEST(WriteBidiLines, LabelRefusalWritesNothing) {
    Block b;
    b.add_line(U"ab", 0, std::string("\u2022"));
    const std::size_t lines[] = {0};
    auto text = write_bidi_lines(b.context, lines, true);
    ASSERT_FALSE(text.has_value());
    EXPECT_EQ(text.error(), "caractère « \u2022 » absent de la police Mixte");
}

TEST(WriteBidiLines, NothingToWriteIsEmptyEvenWithTheBlockMark) {
    Block b;
    b.add_line(U"ab", 0);
    const std::size_t none[] = {5};
    auto text = write_bidi_lines(b.context, none, true);
    ASSERT_TRUE(text.has_value());
    EXPECT_EQ(*text, "");
}

TEST(WriteBidiLines, PlainBlockWithoutPropertiesOrDecorations) {
    Block b;
    b.add_line(U"ab", 0);
    const std::size_t lines[] = {0};
    auto text = write_bidi_lines(b.context, lines, true);
    ASSERT_TRUE(text.has_value());
    EXPECT_EQ(
        *text,
        "\n/TavikBlock BMC\nq BT\n/F1 10 Tf 0 Tc 0 Tw 100 Tz 0 Ts 0 Tr\n0 g\n1 0 0 1 10 100 Tm\n[<6162>] TJ\nET Q\nEMC\n");
}

} // namespace
} // namespace quorvane::core::text_edit::writer::emit
