#include "core/src/text/lines.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quorvane::core::text {
namespace {

// An ordinary character with its view box and origin (baseline at `baseline`).
RawPageChar glyph(
    char32_t c,
    float left,
    float top,
    float right,
    float bottom,
    float baseline,
    float size,
    std::uint64_t number) {
    return RawPageChar{
        .origin = CharOrigin{left, baseline, size},
        .code_point = c,
        .box = TextBox{left, top, right, bottom},
        .generated = false,
        .hidden = false,
        .rotation = 0,
        .reading_number = number,
    };
}

RawPageChar generated(char32_t c, std::uint64_t number) {
    return RawPageChar{
        .origin = std::nullopt,
        .code_point = c,
        .box = {},
        .generated = true,
        .hidden = false,
        .rotation = 0,
        .reading_number = number,
    };
}

std::u32string text_of(const PageText& text) {
    std::u32string out;
    for (const PageTextChar& c : text.chars) {
        out.push_back(c.code_point);
    }
    return out;
}

PageText group(
    std::vector<RawPageChar> chars, std::vector<std::optional<std::uint64_t>>* numbers = nullptr) {
    return group_chars_into_lines(3, PageGeometry{}, std::move(chars), 200, 100, numbers);
}

TEST(GroupCharsIntoLines, EmptyListGivesNoLines) {
    const PageText text = group({});
    EXPECT_TRUE(text.chars.empty());
    EXPECT_TRUE(text.lines.empty());
    EXPECT_EQ(text.page_index, 3u);
    EXPECT_EQ(text.width, 200);
}

TEST(GroupCharsIntoLines, LineBreakKeepsCrLfWithTheFirstLine) {
    const PageText text = group({
        glyph(U'a', 0, 0, 5, 10, 10, 10, 0),
        generated(U'\r', 1),
        generated(U'\n', 2),
        glyph(U'b', 0, 20, 5, 30, 30, 10, 3),
    });
    ASSERT_EQ(text.lines.size(), 2u);
    EXPECT_EQ(text.lines[0], (PageTextLine{0, 3, TextBox{0, 0, 5, 10}, 0, false}));
    EXPECT_EQ(text.lines[1], (PageTextLine{3, 4, TextBox{0, 20, 5, 30}, 0, false}));
    EXPECT_EQ(text.chars[2].line, 0u);
    EXPECT_EQ(text.chars[3].line, 1u);
}

TEST(GroupCharsIntoLines, SuperscriptSeparatorIsDropped) {
    // "x" and a superscript "2" touching it, set higher, with a line break the
    // engine generated between them.
    std::vector<RawPageChar> chars = {
        glyph(U'x', 0, 0, 10, 10, 10, 10, 0),
        generated(U'\r', 1),
        generated(U'\n', 2),
        glyph(U'2', 10, -2, 14, 4, 4, 6, 3),
    };
    std::vector<std::optional<std::uint64_t>> numbers;
    const PageText text = group(chars, &numbers);
    EXPECT_EQ(text_of(text), U"x2");
    ASSERT_EQ(text.lines.size(), 1u);
    EXPECT_EQ(text.lines[0].box, (TextBox{0, -2, 14, 10}));
    EXPECT_EQ(numbers, (std::vector<std::optional<std::uint64_t>>{0, 3}));

    // The same pair farther apart keeps the engine's separators.
    chars[3] = glyph(U'2', 30, -2, 34, 4, 4, 6, 3);
    EXPECT_EQ(text_of(group(chars)), U"x\r\n2");
}

TEST(GroupCharsIntoLines, SeparatorsDroppedAndKeptAlongOneLineKeepTheirOrder) {
    // x with a touching superscript 2, a word gap, y with a touching
    // superscript 3, and a line break the page ends with.
    const std::vector<RawPageChar> chars = {
        glyph(U'x', 0, 0, 10, 10, 10, 10, 0),
        generated(U'\r', 1),
        generated(U'\n', 2),
        glyph(U'2', 10, -2, 14, 4, 4, 6, 3),
        generated(U' ', 4),
        glyph(U'y', 30, 0, 40, 10, 10, 10, 5),
        generated(U'\r', 6),
        generated(U'\n', 7),
        glyph(U'3', 40, -2, 44, 4, 4, 6, 8),
        generated(U'\r', 9),
        generated(U'\n', 10),
    };
    std::vector<std::optional<std::uint64_t>> numbers;
    const PageText text = group(chars, &numbers);
    EXPECT_EQ(text_of(text), U"x2 y3\r\n");
    EXPECT_EQ(numbers, (std::vector<std::optional<std::uint64_t>>{0, 3, 4, 5, 8, 9, 10}));
    ASSERT_EQ(text.lines.size(), 1u);
    EXPECT_EQ(text.lines[0].box, (TextBox{0, -2, 44, 10}));
}

TEST(GroupCharsIntoLines, CharactersOffTheLineStartANewOne) {
    const PageText text = group({
        glyph(U'a', 0, 0, 5, 10, 10, 10, 0),
        glyph(U'b', 5, 1, 10, 11, 11, 10, 1),
        glyph(U'c', 10, 40, 15, 50, 50, 10, 2),
    });
    ASSERT_EQ(text.lines.size(), 2u);
    EXPECT_EQ(text.lines[0].end, 2u);
    EXPECT_EQ(text.lines[1].start, 2u);
}

TEST(GroupCharsIntoLines, VerticalColumnIsOneLine) {
    std::vector<RawPageChar> chars;
    for (int i = 0; i < 4; ++i) {
        RawPageChar c = glyph(
            U'a',
            0,
            10.0f * static_cast<float>(i),
            10,
            10.0f * static_cast<float>(i) + 10,
            5,
            10,
            static_cast<std::uint64_t>(i));
        c.rotation = 1;
        chars.push_back(c);
    }
    const PageText text = group(chars);
    ASSERT_EQ(text.lines.size(), 1u);
    EXPECT_EQ(text.lines[0].rotation, 1);
    EXPECT_TRUE(text.lines[0].vertical);
    EXPECT_EQ(text.lines[0].box, (TextBox{0, 0, 10, 40}));
}

TEST(GroupCharsIntoLines, LineWithoutValidBoxHasZeroBox) {
    RawPageChar flat = glyph(U'a', 5, 5, 5, 10, 10, 10, 0); // zero width: not valid
    const PageText text = group({flat, generated(U'\r', 1), generated(U'\n', 2)});
    ASSERT_EQ(text.lines.size(), 1u);
    EXPECT_EQ(text.lines[0].box, TextBox{});
    EXPECT_EQ(text.lines[0].rotation, 0);
}

TEST(GroupCharsIntoLines, GeneratedCharactersTakeTheHiddenFlagBeforeThem) {
    RawPageChar hidden = glyph(U'a', 0, 0, 5, 10, 10, 10, 0);
    hidden.hidden = true;
    const PageText text = group(
        {generated(U' ', 1),
         hidden,
         generated(U' ', 2),
         glyph(U'b', 10, 0, 15, 10, 10, 10, 3),
         generated(U' ', 4)});
    std::vector<bool> flags;
    for (const PageTextChar& c : text.chars) {
        flags.push_back(c.hidden);
    }
    EXPECT_EQ(flags, (std::vector<bool>{false, true, true, false, false}));
}

TEST(InsertWordSpaces, EmptyTextObjectBetweenWordsGivesOneSpace) {
    const std::vector<RawPageChar> chars = {
        glyph(U'a', 0, 0, 5, 10, 10, 10, 0),
        glyph(U'b', 20, 0, 25, 10, 10, 10, 1),
    };
    const std::vector<ViewPoint> between = {{-50, 10}, {12, 10}, {12.5f, 10}, {90, 10}};
    const auto spaced = insert_word_spaces(chars, between);
    ASSERT_EQ(spaced.size(), 3u);
    EXPECT_EQ(spaced[1].code_point, U' ');
    EXPECT_TRUE(spaced[1].generated);
    EXPECT_FALSE(spaced[1].reading_number.has_value());
    EXPECT_FALSE(spaced[1].origin.has_value());
    EXPECT_EQ(spaced[1].box, TextBox{});

    EXPECT_EQ(insert_word_spaces(chars, {}).size(), 2u) << "no object, no space";
    EXPECT_EQ(insert_word_spaces(chars, {{12, 30}}).size(), 2u) << "off the baseline";
    EXPECT_EQ(insert_word_spaces(chars, {{19.8f, 10}}).size(), 2u)
        << "too close to the second word";
    const std::vector<RawPageChar> with_space = {
        chars[0], glyph(U' ', 6, 0, 9, 10, 10, 10, 1), glyph(U'b', 20, 0, 25, 10, 10, 10, 2)};
    EXPECT_EQ(insert_word_spaces(with_space, between).size(), 3u) << "white space already there";
}

} // namespace
} // namespace quorvane::core::text
