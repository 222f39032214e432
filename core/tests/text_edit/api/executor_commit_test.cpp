// The executor's commit: the pending editor written into the document and
// reported on the reply list, replies of a replaced executor dropped,
// requests put back at the front of the queue; and what the writer records of
// an editor (paragraph marks, characters its fonts lack).
#include "core/src/text_edit/api/commands.hpp"
#include "core/src/text_edit/api/commit.hpp"
#include "core/src/text_edit/api/document.hpp"
#include "core/src/text_edit/api/paragraph_marks.hpp"
#include "core/tests/document/document_test_support.hpp"
#include "core/tests/support/pdf_builder.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quorvane::core::text_edit::api {
namespace {

std::string one_block_pdf(const std::string& text) {
    quorvane::testing::PdfBuilder b;
    b.add(1, "<< /Type /Catalog /Pages 2 0 R >>");
    b.add(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    b.add(
        3,
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 300] /Resources << /Font << /F1 4 0 R >> "
        ">> "
        "/Contents 5 0 R >>");
    b.add(4, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>");
    b.add_stream(5, "<< >>", "BT /F1 12 Tf 30 200 Td (" + text + ") Tj ET");
    return b.build("<< /Root 1 0 R >>");
}

TextEditor first_block_editor(const core::document::OpenDocument& doc) {
    const auto loaded = load_page_text_blocks(doc, 0);
    EXPECT_TRUE(loaded.has_value());
    auto opened = open_page_text_editing(doc, TextBlockRef{0, 0, loaded ? loaded->revision : 0});
    EXPECT_TRUE(opened.has_value());
    return opened ? std::move(*opened) : TextEditor{};
}

struct ReplyRecorder {
    std::shared_ptr<EditReplyList> list = std::make_shared<EditReplyList>();
    int wakes = 0;
    explicit ReplyRecorder(std::uint64_t token) {
        list->replies.lock()->token = token;
        list->wake = [this] { ++wakes; };
    }
};

TEST(PostEditEvent, KeepsEventsOfItsOwnExecutorOnly) {
    struct Case {
        const char* name;
        std::uint64_t token;
        std::uint64_t kind;
        std::size_t kept;
        bool pending;
        int wakes;
    };
    const Case cases[] = {
        {"own written text", 4, 2, 1, true, 1},
        {"own late kind", 4, 7, 1, false, 1},
        {"replaced executor", 3, 2, 0, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ReplyRecorder recorder(4);
        post_edit_event(*recorder.list, c.token, EditEvent{c.kind, 11, 12, std::nullopt});
        const auto replies = recorder.list->replies.lock();
        EXPECT_EQ(replies->events.size(), c.kept);
        EXPECT_EQ(replies->pending, c.pending);
        EXPECT_EQ(recorder.wakes, c.wakes);
    }
}

TEST(RequeueEditRequests, PutsTheBatchBackInFrontInItsOrder) {
    support::Guarded<EditRequestQueue<int>> queue;
    {
        auto q = queue.lock();
        q->accepted_token = 9;
        q->requests = {100, 101};
    }
    requeue_edit_requests(queue, 9, 1, std::vector<int>{2, 3});
    EXPECT_EQ(
        std::vector<int>(queue.lock()->requests.begin(), queue.lock()->requests.end()),
        (std::vector<int>{1, 2, 3, 100, 101}));
    requeue_edit_requests(queue, 8, 7, std::vector<int>{8});
    EXPECT_EQ(queue.lock()->requests.size(), 5U);
}

TEST(CommitTextEdit, WritesThePendingEditorAndReportsIt) {
    core::document::OpenDocument doc = quorvane::testing::handle_over(one_block_pdf("Hello world"));
    ReplyRecorder recorder(5);
    EditExecutorState state;
    state.replies = recorder.list;
    state.token = 5;
    std::optional<PendingCommit> slot;
    EXPECT_FALSE(commit_text_edit(state, slot, doc)); // nothing pending

    TextEditor editor = first_block_editor(doc);
    ASSERT_TRUE(apply_text_edit_command(editor, command::ReplaceRange{"there", 6, 11}).has_value());
    state.editors.emplace(21, std::move(editor));
    slot = PendingCommit{99, 1};
    EXPECT_FALSE(commit_text_edit(state, slot, doc)); // no such editor
    EXPECT_FALSE(slot.has_value());

    slot = PendingCommit{21, 7};
    EXPECT_TRUE(commit_text_edit(state, slot, doc));
    EXPECT_FALSE(slot.has_value());
    auto replies = recorder.list->replies.lock();
    ASSERT_EQ(replies->events.size(), 1U);
    const EditEvent& event = replies->events.front();
    EXPECT_EQ(event.kind, text_written_event);
    EXPECT_EQ(event.editor_id, 21U);
    EXPECT_EQ(event.request, 7U);
    ASSERT_TRUE(event.text_write.has_value());
    ASSERT_TRUE(event.text_write->has_value()) << error::to_string(event.text_write->error());
    EXPECT_TRUE((*event.text_write)->outcome.written);
    EXPECT_EQ(recorder.wakes, 1);
}

TEST(CommitTextEdit, FailedWriteIsReportedInTheEvent) {
    core::document::OpenDocument doc = quorvane::testing::handle_over(one_block_pdf("Hello world"));
    ReplyRecorder recorder(1);
    EditExecutorState state;
    state.replies = recorder.list;
    state.token = 1;
    TextEditor editor = first_block_editor(doc);
    editor.block_ref.revision += 1; // opened on a revision the document never had
    state.editors.emplace(3, std::move(editor));
    std::optional<PendingCommit> slot = PendingCommit{3, 0};
    EXPECT_TRUE(commit_text_edit(state, slot, doc));
    auto replies = recorder.list->replies.lock();
    ASSERT_EQ(replies->events.size(), 1U);
    ASSERT_TRUE(replies->events.front().text_write.has_value());
    ASSERT_FALSE(replies->events.front().text_write->has_value());
    EXPECT_NE(
        replies->events.front().text_write->error().get_if<error::TextBlockChanged>(), nullptr);
}

TEST(BlockParagraphMarks, PlainBlocksNeedNoneAndSettingsAreRecorded) {
    core::document::OpenDocument doc = quorvane::testing::handle_over(one_block_pdf("Hello world"));
    TextEditor editor = first_block_editor(doc);
    EXPECT_FALSE(block_paragraph_marks(editor).has_value());
    ASSERT_TRUE(apply_text_edit_command(
                    editor, command::ChangeParagraphs{paragraph_setting::LeftIndent{12}, 0, 0})
                    .has_value());
    const auto marks = block_paragraph_marks(editor);
    ASSERT_TRUE(marks.has_value());
    ASSERT_EQ(marks->paragraphs.size(), 1U);
    EXPECT_FLOAT_EQ(marks->paragraphs.front().left_indent, 12);
    EXPECT_FLOAT_EQ(marks->origin_x, editor.placement.origin[0]);
    EXPECT_FLOAT_EQ(marks->width, editor.placement.width);
}

TEST(BlockParagraphMarks, ForcedLineBreaksAreCountedInInkedGlyphs) {
    core::document::OpenDocument doc = quorvane::testing::handle_over(one_block_pdf("Hello world"));
    TextEditor editor = first_block_editor(doc);
    // "Hello world" -> "Hello\u2028world": the break comes after 5 inked glyphs.
    ASSERT_TRUE(apply_text_edit_command(editor, command::ReplaceRange{"\u2028", 5, 6}).has_value());
    // A line break alone in a plain paragraph is not recorded.
    EXPECT_FALSE(block_paragraph_marks(editor).has_value());
    ASSERT_TRUE(
        apply_text_edit_command(editor, command::SetAlignment{TextAlignment::Center}).has_value());
    const auto marks = block_paragraph_marks(editor);
    ASSERT_TRUE(marks.has_value());
    EXPECT_EQ(marks->line_breaks, (std::vector<std::uint64_t>{5}));
    EXPECT_EQ(marks->alignment, 1);
}

TEST(SoftBreakPositions, CountsInkBeforeLinesBrokenInsideAWord) {
    layout::LayoutModel content;
    for (const char32_t c : std::u32string(U"ab cdefgh\nij")) {
        layout::LayoutGlyph g;
        g.code_point = c;
        content.glyphs.push_back(g);
    }
    layout::ComposedBlock lines;
    const auto line = [](std::uint64_t first, std::uint64_t end, std::uint64_t paragraph) {
        layout::ComposedLine l;
        l.first_glyph = first;
        l.end_glyph = end;
        l.paragraph = paragraph;
        return l;
    };
    // "ab " | "cdef" | "gh\n" | "ij": a break after a space, one inside a word,
    // and the paragraph's end.
    lines.lines = {line(0, 3, 0), line(3, 7, 0), line(7, 10, 0), line(10, 12, 1)};
    EXPECT_EQ(soft_break_positions(lines, content), (std::vector<std::uint64_t>{6}));
}

TEST(CharsMissingFromFont, ListsEachMissingCharacterOnce) {
    core::document::OpenDocument doc = quorvane::testing::handle_over(one_block_pdf("Hello world"));
    TextEditor editor = first_block_editor(doc);
    EXPECT_TRUE(writer::chars_missing_from_font(editor).empty());
    // Helvetica in WinAnsi has no Cyrillic; spaces and the soft hyphen are not looked at.
    ASSERT_TRUE(apply_text_edit_command(editor, command::InsertText{" \u0416\u00AD\u0416 ", 5})
                    .has_value());
    const auto missing = writer::chars_missing_from_font(editor);
    ASSERT_EQ(missing.size(), 1U);
    EXPECT_EQ(missing.front().code_point, U'\u0416');
}

} // namespace
} // namespace quorvane::core::text_edit::api
