// The page text published for screen readers: lines, text runs and word
// starts, and the nodes a drawn page hangs under its own node.
#include "app/src/text_selection/page_text_accessibility.hpp"

#include "app/src/text_selection/page_selection_view.hpp"
#include "app/src/ui/testing/harness.hpp"
#include "app/src/ui/ui_builder.hpp"
#include "core/tests/document/document_test_support.hpp"
#include "core/tests/support/text_pages_pdf.hpp"

#include <gtest/gtest.h>

#include <string>

namespace quorvane::app::text_selection {
namespace {

using Bytes = std::vector<std::uint8_t>;

struct RunCase {
    const char* name;
    std::string line;
    std::string text; // of the one run
    Bytes lengths;
    Bytes word_starts;
};

class OneRun : public ::testing::TestWithParam<RunCase> {};

TEST_P(OneRun, GivesCharactersAndWordStarts) {
    const RunCase& c = GetParam();
    const std::vector<TextRun> runs = split_text_runs(c.line);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].text, c.text);
    EXPECT_EQ(runs[0].character_lengths, c.lengths);
    EXPECT_EQ(runs[0].word_starts, c.word_starts);
}

INSTANTIATE_TEST_SUITE_P(
    Lines,
    OneRun,
    ::testing::Values(
        RunCase{"two_words", "ab cd", "ab cd\n", {1, 1, 1, 1, 1, 1}, {3}},
        RunCase{"first_word_never_listed", " ab", " ab\n", {1, 1, 1, 1}, {1}},
        RunCase{"wide_characters", "\xC3\xA9\xE6\x97\xA5 x", "\xC3\xA9\xE6\x97\xA5 x\n", {2, 3, 1, 1, 1}, {3}},
        RunCase{"four_byte_character", "a \xF0\x9D\x90\x80", "a \xF0\x9D\x90\x80\n", {1, 1, 4, 1}, {2}},
        RunCase{"numeric_and_underscore", "\xC2\xB2" "a-b_c 9", "\xC2\xB2" "a-b_c 9\n", {2, 1, 1, 1, 1, 1, 1, 1, 1}, {3, 7}},
        RunCase{"punctuation_only", "--", "--\n", {1, 1, 1}, {}},
        RunCase{"empty", "", "\n", {1}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TextRuns, ALongLineIsCutEvery255Characters) {
    std::string line;
    for (int i = 0; i < 60; ++i) {
        line += "word ";
    }
    ASSERT_EQ(line.size(), 300u);
    const std::vector<TextRun> runs = split_text_runs(line);
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].character_lengths.size(), 255u);
    EXPECT_EQ(runs[1].character_lengths.size(), 46u); // with the line feed
    EXPECT_EQ(runs[1].text.back(), '\n');
    // A word every five characters; the first of the line is not listed, the
    // first of the second run is.
    EXPECT_EQ(runs[0].word_starts.size(), 50u);
    EXPECT_EQ(runs[0].word_starts.front(), 5u);
    ASSERT_EQ(runs[1].word_starts.size(), 9u);
    EXPECT_EQ(runs[1].word_starts.front(), 0u);
    EXPECT_EQ(runs[1].word_starts.back(), 40u);
}

core::text::PageTextChar text_char(char32_t c, std::uint64_t line, float left) {
    return {.box = {left, 10.0f * float(line), left + 5, 10.0f * float(line) + 8}, .line = line, .code_point = c};
}

TEST(AccessibleLines, LinesOfWhiteSpaceOnlyAreLeftOut) {
    core::text::PageText text;
    text.chars = {text_char(U'a', 0, 0), text_char(U'b', 0, 5), text_char(U' ', 1, 0),
                  text_char(0xA0, 1, 5),  text_char(U'c', 2, 0)};
    text.lines = {
        {.start = 0, .end = 2, .box = {0, 0, 10, 8}},
        {.start = 2, .end = 4, .box = {0, 10, 10, 18}},
        {.start = 4, .end = 5, .box = {0, 20, 5, 28}, .vertical = true}};
    const std::vector<AccessibleLine> lines = accessible_lines(text);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].text, "ab");
    EXPECT_EQ(lines[0].bounds, (core::text::RangeRect{0, 0, 10, 8}));
    EXPECT_FALSE(lines[0].vertical);
    EXPECT_EQ(lines[1].text, "c");
    EXPECT_TRUE(lines[1].vertical);
}

// A drawn page of two lines with an assistive client connected.
struct ReadPage {
    ui::testing::Harness harness{{700.0f, 820.0f}};
    page_data::DocumentHandle document = std::make_shared<const core::document::OpenDocument>(
        quorvane::testing::handle_over(quorvane::testing::text_pages_pdf(
            {quorvane::testing::TextPage{{"read me aloud", "next"}}})));
    TextSelectionState state;
    ui::Id page_node{};

    ReadPage() { harness.ctx().set_accessibility_active(true); }
    void run() {
        (void)harness.run_ui_until_settled([&](ui::Ui& ui) {
            state.drawn_pages.clear();
            ui::Painter painter = ui.painter();
            const ui::Rect rect = ui::Rect::from_min_size(ui.max_rect().min, {612, 792});
            page_node = show_page_text_selection(state, painter, 0, rect, nullptr, 612, 792, true).id;
        });
    }
    const ui::A11yNode* line(std::size_t i) const {
        return harness.accessibility_tree()->find(page_node.with("ligne").with(i));
    }
};

TEST(PageTextNodes, ComeOnceThePageTextIsThere) {
    ReadPage page;
    page.run(); // no text read yet, and nothing to ask for it with
    ASSERT_NE(page.harness.accessibility_tree(), nullptr);
    EXPECT_EQ(page.line(0), nullptr);

    ASSERT_NE(page_data::page_data_lookup(page.state.page_data, *page.document, 0), nullptr);
    page.run();
    const ui::A11yNode* first = page.line(0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->role, ui::Role::Label);
    EXPECT_EQ(first->value, "read me aloud\n"); // the line's text as copied
    ASSERT_TRUE(first->bounds.has_value());
    EXPECT_GT(first->bounds->width(), 0.0f);
    ASSERT_EQ(first->children.size(), 1u);
    const ui::A11yNode* run = page.harness.accessibility_tree()->find(first->children[0]);
    ASSERT_NE(run, nullptr);
    EXPECT_EQ(run->role, ui::Role::TextRun);
    EXPECT_EQ(run->value, "read me aloud\n\n");
    EXPECT_EQ(run->word_starts, (Bytes{5, 8}));
    EXPECT_FALSE(run->text_direction_vertical);
    ASSERT_NE(page.line(1), nullptr);
    EXPECT_EQ(page.line(1)->value, "next"); // the last line has no break after it
    EXPECT_EQ(page.line(2), nullptr);
    EXPECT_EQ(page.state.line_cache.size(), 1u);
}

} // namespace
} // namespace quorvane::app::text_selection
