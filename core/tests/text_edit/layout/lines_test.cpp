#include "core/src/text_edit/layout/lines.hpp"

#include "core/tests/text_edit/layout/synthetic_runs.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quorvane::core::text_edit::layout {
namespace {

using testing::text_run;

std::string piece_text(const LinePiece& piece, const std::vector<InterpretedRun>& runs) {
    std::string out;
    for (const TextFragment& f : piece.fragments) {
        for (std::uint64_t g = f.first_glyph; g < f.end_glyph; ++g) {
            out += runs[f.run].glyphs[g].text;
        }
    }
    return out;
}

std::vector<std::string> texts(const std::vector<InterpretedRun>& runs) {
    std::vector<std::string> out;
    for (const LinePiece& piece : break_runs_into_lines(runs)) {
        out.push_back(piece_text(piece, runs));
    }
    return out;
}

TEST(IsListLabel, TheTableOfExamples) {
    const struct {
        std::string_view text;
        bool label;
    } cases[] = {
        {"1.", true},    {"12)", true},    {"(3)", true},  {"a.", true},   {"B)", true},
        {"iv.", true},   {"(XII)", true},  {"mix.", true}, {"1000.", false}, {"ab.", false},
        {"Iv.", false},  {"(1.", false},   {"()", false},  {"1", false},   {"1.2.", false},
        {"\u2022", true}, {"\u2022 item", false}, {"", false}, {"(a)", true}, {"(a.", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(is_list_label(c.text), c.label) << c.text;
    }
}

LinePiece only_piece(const std::vector<InterpretedRun>& runs) {
    const auto pieces = break_runs_into_lines(runs);
    EXPECT_EQ(pieces.size(), 1U);
    return pieces.empty() ? LinePiece{} : pieces[0];
}

TEST(LeadingListLabel, FirstWordWhenItIsALabelFollowedByText) {
    // Bullet, space, word: the bullet alone.
    std::vector<InterpretedRun> bullet{text_run("\u2022 item", 72, 700)};
    EXPECT_EQ(leading_list_label(only_piece(bullet), bullet), "\u2022");
    // "1." then text 0.2 × size away without a space: the label.
    std::vector<InterpretedRun> apart{text_run("1.", 72, 700), text_run("Text", 72 + 10 + 2, 700)};
    EXPECT_EQ(leading_list_label(only_piece(apart), apart), "1.");
    // 0.1 × size away: the text joins the word, which is then no label.
    std::vector<InterpretedRun> close{text_run("1.", 72, 700), text_run("Text", 72 + 10 + 1, 700)};
    EXPECT_EQ(leading_list_label(only_piece(close), close), std::nullopt);
    // A label with nothing after it.
    std::vector<InterpretedRun> alone{text_run("1. ", 72, 700)};
    EXPECT_EQ(leading_list_label(only_piece(alone), alone), std::nullopt);
}

TEST(DominantSize, WeightedModeLargerOnTies) {
    TextFragment small{.ink_glyphs = 5, .size = 8};
    TextFragment large{.ink_glyphs = 5, .size = 12};
    TextFragment near_small{.ink_glyphs = 1, .size = 8.05F};
    EXPECT_FLOAT_EQ(dominant_size(std::vector<TextFragment>{small, large}), 12);
    EXPECT_FLOAT_EQ(dominant_size(std::vector<TextFragment>{small, large, near_small}), 8);
    EXPECT_FLOAT_EQ(dominant_size(std::vector<TextFragment>{}), 0);
}

TEST(FindDuplicateRuns, OverprintWithinATenthOfTheSize) {
    const auto font = testing::test_font();
    std::vector<InterpretedRun> runs{
        text_run("Bold", 72, 700, 10, font),
        text_run("Bold", 72.5F, 700, 10, font), // 0.05 × size away
        text_run("Bold", 73.5F, 700, 10, font), // 0.15 × size away
    };
    InterpretedRun coloured = text_run("Bold", 72, 700, 10, font);
    coloured.style.fill_color = TextColor{RgbColor{1, 0, 0}};
    runs.push_back(coloured);
    const auto duplicates = find_duplicate_runs(runs);
    EXPECT_EQ(duplicates[0], std::nullopt);
    EXPECT_EQ(duplicates[1], 0U);
    EXPECT_EQ(duplicates[2], std::nullopt);
    EXPECT_EQ(duplicates[3], std::nullopt) << "another colour is no duplicate";
    InterpretedRun own = text_run("Bold", 72, 700, 10, font);
    own.block_id = 4;
    EXPECT_EQ(find_duplicate_runs(std::vector<InterpretedRun>{runs[0], own})[1], std::nullopt);
}

TEST(BreakRunsIntoLines, ColumnsWithAlignedGuttersSplit) {
    // Three lines of two columns, 2 × size apart, edges aligned.
    std::vector<InterpretedRun> runs;
    for (int i = 0; i < 3; ++i) {
        const float y = 700 - 14.0F * static_cast<float>(i);
        runs.push_back(text_run("left column", 72, y));
        runs.push_back(text_run("right side", 72 + 55 + 20, y));
    }
    EXPECT_EQ(
        texts(runs),
        (std::vector<std::string>{
            "left column", "right side", "left column", "right side", "left column", "right side"}));
    // A single line with the same gap and no neighbours stays one piece.
    const std::vector<InterpretedRun> single{text_run("left column", 72, 700), text_run("right side", 147, 700)};
    EXPECT_EQ(texts(single).size(), 1U);
    // Three sizes apart always split.
    const std::vector<InterpretedRun> far{text_run("left", 72, 700), text_run("right", 72 + 20 + 30, 700)};
    EXPECT_EQ(texts(far).size(), 2U);
}

TEST(BreakRunsIntoLines, ListLabelKeepsItsTextUpToFourSizes) {
    const std::vector<InterpretedRun> near{text_run("1.", 72, 700), text_run("Item text", 72 + 10 + 35, 700)};
    EXPECT_EQ(texts(near).size(), 1U);
    const std::vector<InterpretedRun> far{text_run("1.", 72, 700), text_run("Item text", 72 + 10 + 40, 700)};
    EXPECT_EQ(texts(far).size(), 2U);
}

TEST(BreakRunsIntoLines, FootnoteNumberJoinsTheWordItTouches) {
    // A 6-point "1" raised 3 points, right after "word" (10 points).
    const std::vector<InterpretedRun> touching{text_run("A word", 72, 700), text_run("1", 102, 703, 6)};
    const auto pieces = texts(touching);
    ASSERT_EQ(pieces.size(), 1U);
    EXPECT_EQ(pieces[0], "A word1");
    // Placed over the word's letters it stays a piece of its own.
    const std::vector<InterpretedRun> over{text_run("A word", 72, 700), text_run("1", 85, 703, 6)};
    EXPECT_EQ(texts(over).size(), 2U);
    // Text at 95 % of the size is never absorbed.
    const std::vector<InterpretedRun> similar{text_run("A word", 72, 700), text_run("1", 102, 703, 9.5F)};
    EXPECT_EQ(texts(similar).size(), 2U);
}

TEST(BreakRunsIntoLines, ReadingOrderGroupsAndDirection) {
    InterpretedRun turned = text_run("Turned", 300, 300);
    turned.matrix = {0, 1, -1, 0};
    for (std::size_t i = 0; i < turned.glyphs.size(); ++i) {
        turned.glyphs[i].position = {300, 300 + 5.0F * static_cast<float>(i)};
    }
    std::vector<InterpretedRun> runs{
        turned, text_run("lower", 72, 600), text_run("upper", 72, 700),
        text_run("\u05E9\u05DC\u05D5\u05DD \u05E2\u05D5\u05DC\u05DD ok", 72, 500)};
    const auto pieces = break_runs_into_lines(runs);
    ASSERT_EQ(pieces.size(), 4U);
    EXPECT_EQ(piece_text(pieces[0], runs), "Turned") << "the first group is the first run's";
    EXPECT_EQ(piece_text(pieces[1], runs), "upper");
    EXPECT_EQ(piece_text(pieces[2], runs), "lower");
    EXPECT_TRUE(pieces[3].right_to_left);
    EXPECT_FALSE(pieces[1].right_to_left);
    EXPECT_GT(pieces[1].line, pieces[0].line) << "line numbers continue across groups";
}

TEST(BreakRunsIntoLines, GapsInsideOneRun) {
    InterpretedRun wide = text_run("ab  cd", 72, 700); // two spaces: a gap of 1 size, spaces only
    wide.glyphs[4].position[0] += 8;                   // "c" 0.8 × size further
    wide.glyphs[5].position[0] += 8;
    const std::vector<InterpretedRun> runs{wide};
    const auto pieces = break_runs_into_lines(runs);
    ASSERT_EQ(pieces.size(), 1U);
    EXPECT_EQ(pieces[0].fragments.size(), 2U) << "0.8 × size of ink gap cuts a fragment";
    InterpretedRun raised = text_run("abcd", 72, 700);
    raised.glyphs[2].position[1] += 2.5F;
    raised.glyphs[3].position[1] += 2.5F;
    EXPECT_EQ(break_runs_into_lines(std::vector<InterpretedRun>{raised}).size(), 2U) << "a jump of 0.25 × size: two lines";
    EXPECT_TRUE(break_runs_into_lines({}).empty());
}

TEST(NextPieceStart, SmallestStartStrictlyRight) {
    std::vector<LinePiece> pieces(3);
    pieces[0].start = 10;
    pieces[1].start = 50;
    pieces[2].start = 30;
    const PiecesByLine by_line{{4, {0, 1, 2}}};
    EXPECT_EQ(next_piece_start(pieces, by_line, 4, 10), 30);
    EXPECT_EQ(next_piece_start(pieces, by_line, 4, 50), std::nullopt);
    EXPECT_EQ(next_piece_start(pieces, by_line, 5, 0), std::nullopt);
}

} // namespace
} // namespace quorvane::core::text_edit::layout
