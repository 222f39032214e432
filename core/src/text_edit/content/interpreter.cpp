#include "core/src/text_edit/content/interpreter.hpp"

#include <algorithm>
#include <utility>

namespace quorvane::core::text_edit::content {

namespace {

const ContentPiece* piece_of_offset(std::span<const ContentPiece> pieces, std::size_t offset) {
    for (const ContentPiece& piece : pieces) {
        if (piece.end >= offset) {
            return &piece;
        }
    }
    return pieces.empty() ? nullptr : &pieces.back();
}

// What the end of a stream leaves: a q without its Q is undone, so that the
// state after the stream is the one saved by its first unmatched q.
void restore_unmatched_saves(
    GraphicsState& state, GraphicsStateStack& stack, std::size_t length_at_entry) {
    if (stack.saved.size() > length_at_entry) {
        state = std::move(stack.saved[length_at_entry]);
        stack.saved.resize(length_at_entry);
    }
}

} // namespace

void give_note(ShownText& text, std::string_view note) {
    if (!text.note) {
        text.note = std::string(note);
    }
}

GraphicsState initial_page_graphics_state() {
    GraphicsState state;
    state.fill_color = layout::TextColor{layout::GrayColor{0}};
    state.stroke_color = layout::TextColor{layout::GrayColor{0}};
    return state;
}

ContentInterpreter new_content_interpreter(const pdf::Document& document, FontLoader font_loader) {
    ContentInterpreter interpreter;
    interpreter.document = &document;
    interpreter.font_loader = std::move(font_loader);
    interpreter.form_depth_limit = 16;
    return interpreter;
}

ContentOrigin make_content_origin(const StreamState& state, std::size_t piece) {
    if (const auto* form = std::get_if<FormStream>(&state.kind)) {
        return FormOrigin{state.form_path, form->id};
    }
    return PageOrigin{piece};
}

LocatedOperation locate_operation(StreamState& state, std::size_t start, std::size_t end) {
    LocatedOperation located;
    std::size_t relative_start = start;
    std::size_t relative_end = end;
    if (const auto* page = std::get_if<PageStream>(&state.kind)) {
        const ContentPiece* first = piece_of_offset(page->pieces, start);
        const ContentPiece* last =
            piece_of_offset(page->pieces, std::max(end > 0 ? end - 1 : 0, start));
        if (last != nullptr) {
            located.piece = last->index;
            located.straddles = first != last;
            relative_start = start > last->start ? start - last->start : 0;
            const std::size_t clipped_end = std::min(end, last->end);
            relative_end = clipped_end > last->start ? clipped_end - last->start : 0;
            relative_end = std::max(relative_end, relative_start);
        }
    }
    std::uint64_t& counter = state.operation_counters[located.piece];
    located.location = OperatorLocation{
        .origin = make_content_origin(state, located.piece),
        .range_start = relative_start,
        .range_end = relative_end,
        .operation_index = counter,
    };
    ++counter;
    return located;
}

void interpret_content_operator(
    ContentInterpreter& interpreter,
    StreamState& stream,
    GraphicsState& state,
    GraphicsStateStack& stack,
    std::string_view operator_bytes,
    std::span<const ContentToken> operands,
    std::size_t start,
    std::size_t end) {
    const LocatedOperation located = locate_operation(stream, start, end);
    if (apply_graphics_state_operator(state, stack, operator_bytes, operands)) {
        return;
    }
    (void)interpret_text_operator(
        interpreter, stream, state, stack, located, operator_bytes, operands);
}

void run_lexed_operation(
    ContentInterpreter& interpreter,
    StreamState& stream,
    GraphicsState& state,
    GraphicsStateStack& stack,
    const ContentOperationView& operation) {
    interpret_content_operator(
        interpreter,
        stream,
        state,
        stack,
        operation.operator_bytes,
        operation.operands,
        operation.start,
        operation.end);
}

void interpret_content_stream(
    ContentInterpreter& interpreter,
    const InterpreterInput& input,
    const StreamKind& kind,
    const std::vector<std::string>& form_path,
    const pdf::Dictionary* resources,
    GraphicsState& state,
    GraphicsStateStack& stack) {
    const std::size_t saved_floor = stack.floor;
    const std::size_t length_at_entry = stack.saved.size();
    stack.floor = length_at_entry;

    StreamState stream;
    stream.kind = kind;
    stream.form_path = form_path;
    stream.resources = resources;
    const auto run = [&](const ContentOperationView& operation) {
        run_lexed_operation(interpreter, stream, state, stack, operation);
    };
    if (const auto* bytes = std::get_if<std::string_view>(&input)) {
        for_each_content_operation(*bytes, run);
    } else {
        for (const ContentOperation& operation :
             std::get<std::span<const ContentOperation>>(input)) {
            run(ContentOperationView{
                .operator_bytes = operation.operator_bytes,
                .operands = operation.operands,
                .start = operation.start,
                .end = operation.end,
                .inline_image = operation.inline_data ? &operation : nullptr,
            });
        }
    }

    restore_unmatched_saves(state, stack, length_at_entry);
    stack.floor = saved_floor;
}

void note_texts_of_repeated_forms(ContentInterpreter& interpreter) {
    for (ShownText& text : interpreter.content.shown_texts) {
        const auto* form = std::get_if<FormOrigin>(&text.location.origin);
        if (form == nullptr) {
            continue;
        }
        const auto count = interpreter.form_draw_counts.find(form->id);
        if (count != interpreter.form_draw_counts.end() && count->second >= 2) {
            give_note(text, "XObject de formulaire dessiné plusieurs fois sur la page");
        }
    }
}

} // namespace quorvane::core::text_edit::content
