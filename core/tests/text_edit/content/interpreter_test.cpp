#include "core/src/text_edit/content/interpreter.hpp"

#include "core/src/image_edit/sharing.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quorvane::core::text_edit::content {
namespace {

struct PageRun {
    GraphicsState state = initial_page_graphics_state();
    GraphicsStateStack stack{};
    InterpretedContent content{};
};

void run_page(PageRun& run, std::string_view content, std::span<const ContentPiece> pieces = {}) {
    const pdf::Document document;
    ContentInterpreter interpreter = new_content_interpreter(document, {});
    const std::vector<ContentPiece> whole = {{0, 0, content.size()}};
    interpret_content_stream(
        interpreter,
        InterpreterInput{content},
        PageStream{pieces.empty() ? std::span<const ContentPiece>(whole) : pieces},
        {},
        nullptr,
        run.state,
        run.stack);
    run.content = std::move(interpreter.content);
}

TEST(InterpretContentStream, EmptyContentChangesNothing) {
    PageRun run;
    run.state.line_width = 3;
    run_page(run, "");
    EXPECT_TRUE(run.content.shown_texts.empty());
    EXPECT_TRUE(run.content.shape_marks.empty());
    EXPECT_EQ(run.state.line_width, 3);
    EXPECT_EQ(run.state.ctm, identity_matrix);
    EXPECT_TRUE(run.stack.saved.empty());
}

TEST(InterpretContentStream, UnmatchedSavesAreUndoneAtTheEnd) {
    PageRun run;
    run.state.line_width = 7;
    GraphicsState caller_saved = initial_page_graphics_state();
    caller_saved.line_width = 9;
    run.stack.saved.push_back(caller_saved);
    run.stack.floor = 0;
    run_page(run, "2 w q 2 0 0 2 0 0 cm 4 w q 1 0 0 1 5 5 cm 5 w");
    // The state saved by the first unmatched q: after "2 w", before the cm.
    EXPECT_EQ(run.state.line_width, 2);
    EXPECT_EQ(run.state.ctm, identity_matrix);
    ASSERT_EQ(run.stack.saved.size(), 1u) << "back to its length at entry";
    EXPECT_EQ(run.stack.saved[0].line_width, 9);
    EXPECT_EQ(run.stack.floor, 0u) << "the floor is set back";
}

TEST(InterpretContentStream, QWithNothingSavedInTheStreamIsIgnored) {
    PageRun run;
    GraphicsState caller_saved = initial_page_graphics_state();
    caller_saved.line_width = 9;
    run.stack.saved.push_back(caller_saved);
    run_page(run, "Q 3 w Q q 4 w Q");
    EXPECT_EQ(run.state.line_width, 3) << "a Q never restores a state saved before the stream";
    ASSERT_EQ(run.stack.saved.size(), 1u);
    EXPECT_EQ(run.stack.saved[0].line_width, 9);
}

TEST(InterpretContentStream, SaveStackLimitAndMatchedPairs) {
    PageRun run;
    run.stack.limit = 1;
    run_page(run, "q 2 w q 3 w Q 4 w Q");
    // The second q found the stack full, so the first Q restored the first
    // save and the second Q found nothing to restore.
    EXPECT_EQ(run.state.line_width, 4);
    EXPECT_TRUE(run.stack.saved.empty());
}

TEST(InterpretContentStream, OperandsWithoutOperatorAreDropped) {
    PageRun run;
    run_page(run, "2 0 0 2 0 0 cm 1 0 0 1 5 5");
    EXPECT_EQ(run.state.ctm, (Matrix{2, 0, 0, 2, 0, 0}));
}

TEST(InterpretContentStream, FormOperationsRunFromTheirList) {
    const pdf::Document document;
    ContentInterpreter interpreter = new_content_interpreter(document, {});
    GraphicsState state = initial_page_graphics_state();
    GraphicsStateStack stack;
    const std::vector<ContentOperation> operations = parse_content_operations(
        "q 0.5 g 3 0 0 3 0 0 cm", image_edit::content_operation_appender());
    interpret_content_stream(
        interpreter,
        InterpreterInput{std::span<const ContentOperation>(operations)},
        FormStream{pdf::ObjectId{8, 0}},
        {"Fm0"},
        nullptr,
        state,
        stack);
    EXPECT_EQ(state.ctm, identity_matrix) << "the form's unmatched q is undone";
    EXPECT_EQ(state.fill_color, (layout::TextColor{layout::GrayColor{0}}));
}

TEST(LocateOperation, PiecesStraddlingAndIndexes) {
    // Two pieces "q 1 w" and "Q 2 w" joined by a line feed at offset 5.
    const std::vector<ContentPiece> pieces = {{0, 0, 5}, {1, 6, 11}};
    StreamState state;
    state.kind = PageStream{pieces};
    const LocatedOperation first = locate_operation(state, 0, 1);
    EXPECT_EQ(first.location, (OperatorLocation{PageOrigin{0}, 0, 1, 0}));
    EXPECT_FALSE(first.straddles);
    const LocatedOperation second = locate_operation(state, 2, 5);
    EXPECT_EQ(second.location, (OperatorLocation{PageOrigin{0}, 2, 5, 1}));
    // First byte in piece 0, last byte in piece 1: it belongs to piece 1.
    const LocatedOperation straddling = locate_operation(state, 2, 7);
    EXPECT_TRUE(straddling.straddles);
    EXPECT_EQ(straddling.piece, 1u);
    EXPECT_EQ(straddling.location, (OperatorLocation{PageOrigin{1}, 0, 1, 0}));
    const LocatedOperation in_second = locate_operation(state, 8, 11);
    EXPECT_EQ(in_second.location, (OperatorLocation{PageOrigin{1}, 2, 5, 1}));
    EXPECT_FALSE(in_second.straddles);
}

TEST(LocateOperation, PieceIndexesComeFromContents) {
    // An empty element of /Contents has a piece of its own with start == end.
    const std::vector<ContentPiece> pieces = {{0, 0, 0}, {1, 0, 2}, {2, 3, 5}};
    StreamState state;
    state.kind = PageStream{pieces};
    EXPECT_EQ(locate_operation(state, 0, 2).location.origin, ContentOrigin{PageOrigin{1}});
    EXPECT_EQ(locate_operation(state, 3, 5).location, (OperatorLocation{PageOrigin{2}, 0, 2, 0}));
    EXPECT_EQ(locate_operation(state, 9, 12).location.origin, ContentOrigin{PageOrigin{2}})
        << "past the last piece: the last piece";
}

TEST(LocateOperation, FormContentIsOnePiece) {
    StreamState state;
    state.kind = FormStream{pdf::ObjectId{12, 3}};
    state.form_path = {"Fm1", "Fm2"};
    const LocatedOperation located = locate_operation(state, 40, 44);
    EXPECT_EQ(
        located.location,
        (OperatorLocation{FormOrigin{{"Fm1", "Fm2"}, pdf::ObjectId{12, 3}}, 40, 44, 0}));
    EXPECT_FALSE(located.straddles);
    EXPECT_EQ(locate_operation(state, 45, 46).location.operation_index, 1u);
}

TEST(RunLexedOperation, EveryOperationTakesAnIndexInlineImagesIncluded) {
    const std::string content = "q BI /W 1 /H 1 /CS /G /BPC 8 ID x EI unknownop 1 2 d0 Q\nq";
    const std::vector<ContentPiece> pieces = {
        {0, 0, content.size() - 2}, {1, content.size() - 1, content.size()}};
    const pdf::Document document;
    ContentInterpreter interpreter = new_content_interpreter(document, {});
    GraphicsState state = initial_page_graphics_state();
    GraphicsStateStack stack;
    StreamState stream;
    stream.kind = PageStream{pieces};
    for_each_content_operation(content, [&](const ContentOperationView& operation) {
        run_lexed_operation(interpreter, stream, state, stack, operation);
    });
    EXPECT_EQ(stream.operation_counters[0], 5u);
    EXPECT_EQ(stream.operation_counters[1], 1u);
}

TEST(GraphicsStateOperators, Colours) {
    GraphicsState state = initial_page_graphics_state();
    GraphicsStateStack stack;
    const auto run = [&](std::string_view content) {
        for_each_content_operation(content, [&](const ContentOperationView& operation) {
            (void)apply_graphics_state_operator(
                state, stack, operation.operator_bytes, operation.operands);
        });
    };
    run("0.1 0.2 0.3 rg 1 0 0 0 K");
    EXPECT_EQ(state.fill_color, (layout::TextColor{layout::RgbColor{0.1f, 0.2f, 0.3f}}));
    EXPECT_EQ(state.stroke_color, (layout::TextColor{layout::CmykColor{1, 0, 0, 0}}));
    EXPECT_EQ(state.stroke_space.family, ColourSpaceKind::Family::DeviceCMYK);

    // In DeviceRGB, two components are not an RGB colour.
    run("0.5 0.5 sc");
    EXPECT_EQ(
        state.fill_color,
        (layout::TextColor{layout::NamedColor{"DeviceRGB", {0.5f, 0.5f}, std::nullopt}}));
    run("/Pattern cs /P1 scn");
    EXPECT_EQ(state.fill_color, (layout::TextColor{layout::NamedColor{"Pattern", {}, "P1"}}));
    run("/CS0 CS 0.3 0.7 SCN");
    EXPECT_EQ(
        state.stroke_color,
        (layout::TextColor{layout::NamedColor{"CS0", {0.3f, 0.7f}, std::nullopt}}));
    run("/DeviceCMYK cs");
    EXPECT_EQ(state.fill_color, (layout::TextColor{layout::CmykColor{0, 0, 0, 1}}));
    run("0 0 0 1 sc");
    EXPECT_EQ(state.fill_color, (layout::TextColor{layout::CmykColor{0, 0, 0, 1}}));
    run("/G CS 0.25 SC");
    EXPECT_EQ(state.stroke_color, (layout::TextColor{layout::GrayColor{0.25f}}));
    // Operands that do not fit change nothing.
    run("0.5 /X rg 1 2 k /X 0.5 /N sc");
    EXPECT_EQ(state.fill_color, (layout::TextColor{layout::CmykColor{0, 0, 0, 1}}));
}

TEST(GraphicsStateOperators, TextStateAndRenderMode) {
    GraphicsState state = initial_page_graphics_state();
    GraphicsStateStack stack;
    for_each_content_operation(
        "1 Tc 2 Tw 14 TL 3 Ts 50 Tz 2.7 Tr 8 Tr -1 Tr 0.25 w",
        [&](const ContentOperationView& operation) {
            (void)apply_graphics_state_operator(
                state, stack, operation.operator_bytes, operation.operands);
        });
    EXPECT_EQ(state.char_spacing, 1);
    EXPECT_EQ(state.word_spacing, 2);
    EXPECT_EQ(state.leading, 14);
    EXPECT_EQ(state.rise, 3);
    EXPECT_EQ(state.horizontal_scaling, 0.5f);
    EXPECT_EQ(state.render_mode, 2) << "2.7 gives 2; 8 and -1 change nothing";
    EXPECT_EQ(state.line_width, 0.25f);
}

TEST(NoteTextsOfRepeatedForms, OnlyFormsDrawnTwiceAndOnlyWithoutNote) {
    const pdf::Document document;
    ContentInterpreter interpreter = new_content_interpreter(document, {});
    const pdf::ObjectId twice{5, 0};
    const pdf::ObjectId once{6, 0};
    interpreter.form_draw_counts = {{twice, 2}, {once, 1}};
    ShownText in_twice;
    in_twice.location.origin = FormOrigin{{"A"}, twice};
    ShownText in_twice_noted = in_twice;
    in_twice_noted.note = "écriture verticale";
    ShownText in_once;
    in_once.location.origin = FormOrigin{{"B"}, once};
    ShownText on_page;
    interpreter.content.shown_texts = {in_twice, in_twice_noted, in_once, on_page};
    note_texts_of_repeated_forms(interpreter);
    const auto& texts = interpreter.content.shown_texts;
    EXPECT_EQ(texts[0].note, "XObject de formulaire dessiné plusieurs fois sur la page");
    EXPECT_EQ(texts[1].note, "écriture verticale");
    EXPECT_FALSE(texts[2].note.has_value());
    EXPECT_FALSE(texts[3].note.has_value());
}

} // namespace
} // namespace quorvane::core::text_edit::content
