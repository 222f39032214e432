// Commands applied to the text block open for editing: what an applied
// command rebuilds, what a refused one leaves, the user's words for a
// refusal, and where the caret may stand on each line.
#include "app/src/edit/block_editing.hpp"

#include "app/src/document_actions/error_report.hpp"
#include "app/src/i18n/translate.hpp"
#include "app/tests/task_panels/fixture_document.hpp"
#include "core/tests/engine/log_capture.hpp"

#include <gtest/gtest.h>

namespace quorvane::app::edit {
namespace {

namespace api = core::text_edit::api;
namespace cmd = core::text_edit::api::command;

// A run of `count` glyphs from `first`, each `advance` wide, drawn from `x`.
core::text_edit::layout::DisplayGlyphRun run(std::uint64_t first, std::uint64_t count, float x, float advance,
                                            std::array<float, 2> direction = {1, 0}) {
    core::text_edit::layout::DisplayGlyphRun r;
    r.first_glyph = first;
    r.end_glyph = first + count;
    r.view_position = {x, 100};
    r.direction = direction;
    r.advances.assign(count, advance);
    return r;
}

api::DisplayLine line(std::uint64_t first, std::uint64_t end, std::vector<core::text_edit::layout::DisplayGlyphRun> runs) {
    api::DisplayLine l;
    l.first_glyph = first;
    l.end_glyph = end;
    l.origin = {0, 100};
    l.bounds = {0, 80, 60, 105};
    l.items = std::move(runs);
    return l;
}

TEST(CaretStops, EachCharacterStopsWhereItsGlyphStarts) {
    struct Case {
        std::string_view name;
        api::DisplayLine line;
        std::vector<float> offsets;
    };
    const Case cases[] = {
        {"a run that starts 12 points in", line(0, 3, {run(0, 3, 12, 5)}), {12, 17, 22, 27}},
        {"a character without a glyph takes the stop before it", line(0, 6, {run(0, 2, 0, 5), run(4, 2, 20, 5)}),
         {0, 5, 10, 10, 20, 25, 30}},
        {"a line without runs stops at its start", line(3, 5, {}), {0, 0, 0}},
        {"an empty line has one stop", line(7, 7, {}), {0}},
        {"characters of the next line are not this line's", line(0, 2, {run(0, 4, 0, 5)}), {0, 5, 10}},
    };
    for (const Case& c : cases) {
        const auto stops = build_line_caret_stops({c.line});
        ASSERT_EQ(stops.size(), 1u) << c.name;
        EXPECT_EQ(stops[0].offsets, c.offsets) << c.name;
        EXPECT_EQ(stops[0].first, c.line.first_glyph);
        EXPECT_EQ(stops[0].last, c.line.end_glyph);
    }
}

TEST(CaretStops, ALineReachesAboveAndBelowItsBaseLine) {
    const auto stops = build_line_caret_stops({line(0, 1, {run(0, 1, 0, 5)})});
    ASSERT_EQ(stops.size(), 1u);
    EXPECT_EQ(stops[0].direction, (std::array<float, 2>{1, 0}));
    EXPECT_EQ(stops[0].extents, (std::array<float, 2>{20, 5})) << "box from 20 above to 5 below";

    // A line running down the page: its sides are left and right.
    api::DisplayLine down = line(0, 1, {run(0, 1, 0, 5, {0, 1})});
    down.origin = {30, 80};
    down.bounds = {20, 80, 34, 120};
    const auto turned = build_line_caret_stops({down});
    EXPECT_EQ(turned[0].direction, (std::array<float, 2>{0, 1}));
    EXPECT_EQ(turned[0].extents, (std::array<float, 2>{4, 10}));
}

TEST(TextEditRefusals, ARefusedEditSaysSoInTwoSentencesAndIsLogged) {
    i18n::set_thread_language(i18n::UiLanguage::English);
    quorvane::testing::LogCapture log("quorvane_app::edit::tool");
    const core::error::CoreError refused{core::error::InvalidParameter{"position hors du bloc"}};
    EXPECT_EQ(
        report_text_edit_failure(refused),
        "The change couldn't be applied. Text that can’t be rewritten: add new text over it.");
    EXPECT_EQ(
        report_text_edit_failure(core::error::core_error_damaged_structure("flux abîmé")),
        "The change couldn't be applied. Text that can’t be rewritten: add new text over it.");
    EXPECT_EQ(log.lines().size(), 2u);
    EXPECT_TRUE(log.contains("warning modification du texte refusée : paramètre invalide : position hors du bloc"));

    const core::error::CoreError font{core::error::FontUnavailable{"Arial", {}}};
    EXPECT_EQ(report_text_edit_failure(font), document_actions::core_error_cause_text(font));
    EXPECT_EQ(log.lines().size(), 2u) << "other causes are not logged";
    i18n::set_thread_language(i18n::UiLanguage::French);
}

class OpenBlock : public ::testing::Test {
protected:
    void SetUp() override {
        document_ = quorvane::testing::open_task_panels_fixture();
        ASSERT_TRUE(document_);
        const auto data = read_edit_page_data(*document_, 0);
        ASSERT_TRUE(data && !data->blocks.empty());
        auto opened = open_block_editing(*document_, {.page = 0, .block = 0, .revision = data->revision});
        ASSERT_TRUE(opened) << core::error::to_string(opened.error());
        session_.editing = *opened;
    }

    BlockEditing& block() { return *session_.editing; }

    std::optional<core::document::OpenDocument> document_;
    EditSession session_;
};

TEST_F(OpenBlock, DeletingTheEndWithTheCaretThereMovesTheCaretToTheNewEnd) {
    ASSERT_EQ(block().text, "Bonjour tout le monde");
    block().caret = 21;
    block().anchor = 21;
    block().style_summary = api::StyleSummary{};
    const auto change = apply_command_to_open_block(session_, cmd::DeleteRange{.start = 15, .end = 21}, 42.5);
    ASSERT_TRUE(change);
    EXPECT_EQ(block().text, "Bonjour tout le");
    EXPECT_EQ(block().characters.size(), 15u);
    EXPECT_EQ(block().characters[0], "B");
    EXPECT_EQ(block().caret, 15u);
    EXPECT_EQ(block().anchor, 15u);
    EXPECT_EQ(block().change_counter, 1u);
    EXPECT_EQ(block().applied.size(), 1u);
    EXPECT_FALSE(block().style_summary) << "the cache goes with the change";
    EXPECT_EQ(block().last_change_at, 42.5);
    ASSERT_FALSE(block().display.lines.empty());
    ASSERT_EQ(block().caret_stops.size(), block().display.lines.size());
    EXPECT_EQ(block().caret_stops[0].offsets.size(), block().caret_stops[0].last - block().caret_stops[0].first + 1);
    EXPECT_GT(block().caret_stops[0].offsets.back(), block().caret_stops[0].offsets.front());
    EXPECT_FALSE(block().refusal);

    ASSERT_TRUE(apply_command_to_open_block(session_, cmd::InsertText{.text = "é", .index = 0}, 43.0));
    EXPECT_EQ(block().characters.size(), 16u);
    EXPECT_EQ(block().characters[0], "é");
    EXPECT_EQ(block().change_counter, 2u);
    EXPECT_EQ(block().applied.size(), 2u);
}

TEST_F(OpenBlock, ARefusedCommandLeavesTheBlockAndKeepsOnlyItsRefusal) {
    i18n::set_thread_language(i18n::UiLanguage::English);
    const auto result = apply_command_to_open_block(session_, cmd::InsertText{.text = "x", .index = 500}, 7.0);
    EXPECT_FALSE(result);
    EXPECT_EQ(block().text, "Bonjour tout le monde");
    EXPECT_EQ(block().change_counter, 0u);
    EXPECT_TRUE(block().applied.empty());
    EXPECT_EQ(block().last_change_at, 0.0);
    ASSERT_TRUE(block().refusal);
    EXPECT_EQ(*block().refusal, "The change couldn't be applied. Text that can’t be rewritten: add new text over it.");
    i18n::set_thread_language(i18n::UiLanguage::French);
}

TEST(OpenBlockMissing, WithoutAnOpenBlockNothingIsApplied) {
    EditSession session;
    EXPECT_FALSE(apply_command_to_open_block(session, cmd::InsertText{.text = "x"}, 1.0));
}

} // namespace
} // namespace quorvane::app::edit
