// A page's content as one byte buffer, and its operations. The /Contents
// streams of a page are decoded under a size cap and joined by line feeds,
// with the place of each stream remembered so that rewriting code can find the
// stream an operation came from; the joined bytes are parsed into operations
// with the content lexer. Readers never fail on damaged content: they get fewer
// bytes or operations, and debug lines under "quorvane_core::text_edit::content".
// Everything here reads the object-level document that the caller holds under
// the engine lock.
#pragma once

#include "core/src/pdf/document.hpp"
#include "core/src/pdf/object.hpp"
#include "core/src/text_edit/content/lexer.hpp"

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quorvane::core::text_edit::content {

// Six numbers a b c d e f acting on row vectors: x' = a·x + c·y + e,
// y' = b·x + d·y + f.
using Matrix = std::array<float, 6>;

inline constexpr Matrix identity_matrix = {1, 0, 0, 1, 0, 0};

// first × then: the matrix that applies `first`, then `then` (as "cm" puts a
// new matrix in front of the current one).
[[nodiscard]] Matrix multiply_matrices(const Matrix& first, const Matrix& then) noexcept;

// Decoded output of one content stream, and the raw bytes used as a fallback,
// are at most this many bytes.
inline constexpr std::size_t max_content_stream_bytes = std::size_t{256} << 20U;

// Where one element of /Contents lies in the joined bytes: its index in
// /Contents (0 for a single stream) and its half-open byte range.
struct ContentPiece {
    std::size_t index = 0;
    std::size_t start = 0;
    std::size_t end = 0;
    friend bool operator==(const ContentPiece&, const ContentPiece&) = default;
};

// The decoded /Contents streams joined: a line feed goes before every piece
// when the buffer is not empty; it belongs to no piece. An element that gave
// no bytes still has a piece (start equal to end).
struct PageContents {
    std::string bytes{};
    std::vector<ContentPiece> pieces{};
};

// The page's own /Contents (not inherited), one stream or an array of them.
// An element that is not a stream, or a reference that cannot be resolved,
// gives no bytes. Never fails: a page without readable content gives empty
// bytes and no pieces.
[[nodiscard]] PageContents
read_page_contents(const pdf::Document& document, const pdf::Dictionary& page);

// The decoded bytes of one content stream, or none when it is skipped:
// decode parameters with /Colors above 256 or /Columns above 1,048,576, or
// decoded output above 256 MiB. A stream that cannot be decoded otherwise is
// used as stored (what the rendering engine does), unless that is above 256 MiB.
[[nodiscard]] std::optional<std::string>
decode_content_stream_bounded(const pdf::Document& document, const pdf::Stream& stream);

// How parse_content_operations adds each operation to its list: the
// image-editing module's push_content_operation, which stands on this module
// and is handed down (image_edit::content_operation_appender()).
struct ContentOperationAppender {
    // An ordinary operation: the operator's bytes copied, the pending
    // operands moved out (the list is left empty), the offsets kept.
    void (*push_operator)(
        std::vector<ContentOperation>& list,
        std::string_view operator_bytes,
        std::vector<ContentToken>& pending_operands,
        std::size_t start,
        std::size_t end) = nullptr;
    // An operation that owns its data (an inline image).
    void (*push_image)(std::vector<ContentOperation>& list, ContentOperation operation) = nullptr;
};

// The operations of content bytes, in content order, each added with
// `append`. Operands without an operator are dropped; operands before "BI"
// are dropped and the inline image is one operation.
[[nodiscard]] std::vector<ContentOperation>
parse_content_operations(std::string_view bytes, const ContentOperationAppender& append);

// One operation handed to a visitor: an ordinary operator with borrowed
// operands, or an inline image (then `inline_image` is set, and the operator
// and operands are those of the image's operation).
struct ContentOperationView {
    std::string_view operator_bytes{};
    std::span<const ContentToken> operands{};
    std::size_t start = 0;
    std::size_t end = 0;
    const ContentOperation* inline_image = nullptr;
};

// The operation loop of parse_content_operations with every operation handed
// to `visit` instead of being collected. `visit` takes a ContentOperationView.
template <class Visitor>
void for_each_content_operation(std::string_view bytes, Visitor&& visit);

// The matrix of the last six operands when each is a finite Number; else none.
[[nodiscard]] std::optional<Matrix>
last_six_operands_as_matrix(std::span<const ContentToken> operands) noexcept;

// The matrix a form's content is drawn with: its /Matrix (identity when absent
// or not six numbers) applied first, then `ctm`.
[[nodiscard]] Matrix
form_ctm(const pdf::Document& document, const pdf::Dictionary& form, const Matrix& ctm);

// One "Do": the XObject's resource name and the matrix current at it.
struct XObjectPlacement {
    std::string name{};
    Matrix matrix = identity_matrix;
    friend bool operator==(const XObjectPlacement&, const XObjectPlacement&) = default;
};

// The state of the placement collector. "q" saves the current matrix while
// fewer than `max_depth` are saved (else does nothing, so the matching "Q"
// restores an older one); "Q" restores while more than `base_depth` are saved.
struct PlacementCollector {
    Matrix current = identity_matrix;
    std::vector<Matrix> stack{};
    std::size_t base_depth = 0;
    std::size_t max_depth = 256;
    std::vector<XObjectPlacement> placements{};
};

// Visitor: follows q, Q and cm and records every Do whose last operand is a
// Name. Other operations, inline images included, are ignored.
void collect_xobject_placements(
    PlacementCollector& collector, const ContentOperationView& operation);

// Visitor: sets `used` when a Do's last operand is a Name equal to one of
// `names`. Other operations are ignored.
void xobject_names_used(
    bool& used, std::span<const std::string> names, const ContentOperationView& operation);

// ---- template definition -----------------------------------------------------------------------

namespace detail {

// The loop shared by the operation parser and the visitors: `on_operator`
// gets (operator bytes, pending operands, start, end) and may take the
// operands (they are cleared afterwards); `on_image` gets the finished
// ContentOperation of an inline image.
template <class OnOperator, class OnImage>
void run_content_operation_loop(
    std::string_view bytes, OnOperator&& on_operator, OnImage&& on_image) {
    ContentLexer lexer(bytes);
    std::vector<ContentToken> operands;
    std::size_t operation_start = 0;
    for (;;) {
        LexedToken lexed = content_lexer_next_token(lexer);
        if (lexed.kind == LexKind::End) {
            return;
        }
        if (lexed.kind == LexKind::StrayDelimiter) {
            continue;
        }
        const ContentOperator* op = lexed.token.op();
        if (op == nullptr) {
            if (operands.empty()) {
                operation_start = lexed.start;
            }
            operands.push_back(std::move(lexed.token));
            continue;
        }
        const std::size_t start = operands.empty() ? lexed.start : operation_start;
        if (op->bytes == "BI") {
            operands.clear();
            on_image(read_inline_image(lexer, start));
            continue;
        }
        on_operator(op->bytes, operands, start, lexed.end);
        operands.clear();
    }
}

} // namespace detail

template <class Visitor>
void for_each_content_operation(std::string_view bytes, Visitor&& visit) {
    detail::run_content_operation_loop(
        bytes,
        [&](std::string_view operator_bytes,
            std::vector<ContentToken>& operands,
            std::size_t start,
            std::size_t end) {
            visit(ContentOperationView{
                .operator_bytes = operator_bytes,
                .operands = operands,
                .start = start,
                .end = end,
                .inline_image = nullptr,
            });
        },
        [&](const ContentOperation& image) {
            visit(ContentOperationView{
                .operator_bytes = image.operator_bytes,
                .operands = image.operands,
                .start = image.start,
                .end = image.end,
                .inline_image = &image,
            });
        });
}

} // namespace quorvane::core::text_edit::content
