// Fuzzes the content lexer, the inline-image reader and the operation parser
// over arbitrary content bytes. Checks the invariants rewriting code relies
// on: every range lies inside the data, the lexer only moves forward and
// always makes progress, operations come in content order without
// overlapping, an operation's range covers its inline data, and the visitor
// loop sees exactly the operations the parser collects.
#include "core/src/image_edit/sharing.hpp"
#include "core/src/text_edit/content/content.hpp"
#include "core/src/text_edit/content/lexer.hpp"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

namespace {

using namespace quorvane::core::text_edit::content;

void check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

void check_token(const ContentToken& token, std::size_t size, int depth) {
    check(depth <= 33);
    if (const ContentString* string = token.string()) {
        check(string->start < string->end && string->end <= size);
    } else if (const ContentArray* array = token.array()) {
        for (const ContentToken& item : array->items) {
            check(item.op() == nullptr);
            check_token(item, size, depth + 1);
        }
    } else if (const ContentDictionary* dictionary = token.dictionary()) {
        for (const ContentDictEntry& entry : dictionary->entries) {
            check(entry.value.op() == nullptr);
            check_token(entry.value, size, depth + 1);
        }
    } else if (const float* number = token.number()) {
        check(*number == *number); // never NaN
    }
}

void lex_tokens(std::string_view data) {
    ContentLexer lexer(data);
    std::size_t previous = 0;
    for (;;) {
        const LexedToken lexed = content_lexer_next_token(lexer);
        check(lexed.start >= previous && lexed.start <= lexed.end && lexed.end <= data.size());
        check(lexer.position() == lexed.end);
        if (lexed.kind == LexKind::End) {
            check(lexed.end == data.size());
            return;
        }
        check(lexed.end > previous || lexed.end > lexed.start);
        if (lexed.kind == LexKind::Token) {
            check_token(lexed.token, data.size(), 0);
            if (const ContentOperator* op = lexed.token.op()) {
                check(!op->bytes.empty());
                check(op->bytes.data() == data.data() + lexed.start);
                if (op->bytes == "BI") {
                    const ContentOperation image = read_inline_image(lexer, lexed.start);
                    check(image.inline_data.has_value());
                    check(image.start == lexed.start && image.end == lexer.position());
                    check(image.end <= data.size() && image.end >= lexed.end);
                    check(image.inline_data->start <= image.inline_data->end);
                    check(image.inline_data->end <= image.end);
                    check(image.inline_data->start >= lexed.end);
                    check(image.operands.size() == 1 && image.operands[0].dictionary() != nullptr);
                    check_token(image.operands[0], data.size(), 0);
                }
            }
        }
        previous = lexer.position();
    }
}

void parse_operations(std::string_view data) {
    const std::vector<ContentOperation> operations =
        parse_content_operations(data, quorvane::core::image_edit::content_operation_appender());
    std::size_t previous_end = 0;
    for (const ContentOperation& operation : operations) {
        check(operation.start >= previous_end);
        check(operation.start < operation.end && operation.end <= data.size());
        check(!operation.operator_bytes.empty());
        for (const ContentToken& operand : operation.operands) {
            check(operand.op() == nullptr);
            check_token(operand, data.size(), 0);
        }
        previous_end = operation.end;
    }
    std::size_t visited = 0;
    PlacementCollector placements;
    for_each_content_operation(data, [&](const ContentOperationView& view) {
        check(visited < operations.size());
        const ContentOperation& expected = operations[visited];
        check(view.operator_bytes == expected.operator_bytes);
        check(view.start == expected.start && view.end == expected.end);
        check(view.operands.size() == expected.operands.size());
        check((view.inline_image != nullptr) == expected.inline_data.has_value());
        collect_xobject_placements(placements, view);
        ++visited;
    });
    check(visited == operations.size());
    check(placements.stack.size() <= placements.max_depth);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    lex_tokens(bytes);
    parse_operations(bytes);
    return 0;
}
