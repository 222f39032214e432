#include "core/src/text_edit/content/content.hpp"

#include "core/src/pdf/filters.hpp"
#include "core/src/reduce/page_attributes.hpp"
#include "core/src/support/logging.hpp"

#include <cmath>
#include <cstdint>
#include <variant>

namespace quorvane::core::text_edit::content {

namespace {

constexpr std::string_view log_target = "quorvane_core::text_edit::content";
constexpr std::int64_t max_decode_colors = 256;
constexpr std::int64_t max_decode_columns = 1'048'576;

const pdf::Object* resolve(const pdf::Document& document, const pdf::Object& object) {
    auto resolved = document.dereference(object);
    return resolved ? resolved->object : nullptr;
}

// A decode-parameter dictionary asks for rows too wide to be content.
bool oversized_parameters(const pdf::Document& document, const pdf::Object& entry) {
    const pdf::Object* resolved = resolve(document, entry);
    const auto* dictionary =
        resolved != nullptr ? std::get_if<pdf::Dictionary>(&resolved->value) : nullptr;
    if (dictionary == nullptr) {
        return false;
    }
    const auto integer = [&](std::string_view key) -> std::optional<std::int64_t> {
        const pdf::Object* value = dictionary->get(key);
        if (value == nullptr) {
            return std::nullopt;
        }
        const pdf::Object* direct = resolve(document, *value);
        const auto* number =
            direct != nullptr ? std::get_if<std::int64_t>(&direct->value) : nullptr;
        return number != nullptr ? std::optional(*number) : std::nullopt;
    };
    const auto colors = integer("Colors");
    const auto columns = integer("Columns");
    return (colors && *colors > max_decode_colors) || (columns && *columns > max_decode_columns);
}

bool decode_parameters_too_large(const pdf::Document& document, const pdf::Stream& stream) {
    const pdf::Object* parameters = stream.dict.get("DecodeParms");
    if (parameters == nullptr) {
        return false;
    }
    const pdf::Object* resolved = resolve(document, *parameters);
    if (resolved == nullptr) {
        return false;
    }
    if (const auto* array = std::get_if<pdf::Array>(&resolved->value)) {
        for (const pdf::Object& element : array->items) {
            if (oversized_parameters(document, element)) {
                return true;
            }
        }
        return false;
    }
    return oversized_parameters(document, *resolved);
}

} // namespace

Matrix multiply_matrices(const Matrix& first, const Matrix& then) noexcept {
    const auto& [a, b, c, d, e, f] = first;
    const auto& [A, B, C, D, E, F] = then;
    return {
        a * A + b * C,
        a * B + b * D,
        c * A + d * C,
        c * B + d * D,
        e * A + f * C + E,
        e * B + f * D + F,
    };
}

std::optional<std::string>
decode_content_stream_bounded(const pdf::Document& document, const pdf::Stream& stream) {
    const auto log = support::logger(log_target);
    if (decode_parameters_too_large(document, stream)) {
        log->debug("flux de contenu aux paramètres de décodage démesurés : ignoré");
        return std::nullopt;
    }
    auto decoded = pdf::decode_stream(document, stream, max_content_stream_bytes);
    if (decoded) {
        // A stream that decodes to nothing is empty content: its stored bytes
        // are compressed data, not content.
        return std::move(*decoded);
    }
    if (decoded.error().code == pdf::ObjectError::Code::DecodeLimitExceeded) {
        log->debug("flux de contenu démesuré : ignoré");
        return std::nullopt;
    }
    log->debug(
        "flux de contenu illisible : {} ; lu tel quel, comme PDFium", decoded.error().message());
    if (stream.content.size() > max_content_stream_bytes) {
        return std::nullopt;
    }
    return stream.content;
}

PageContents read_page_contents(const pdf::Document& document, const pdf::Dictionary& page) {
    PageContents contents;
    const pdf::Object* entry = page.get("Contents");
    const pdf::Object* resolved = entry != nullptr ? resolve(document, *entry) : nullptr;
    if (resolved == nullptr) {
        return contents;
    }
    std::vector<const pdf::Object*> elements;
    if (const auto* array = std::get_if<pdf::Array>(&resolved->value)) {
        elements.reserve(array->items.size());
        for (const pdf::Object& item : array->items) {
            elements.push_back(resolve(document, item)); // null when unresolvable
        }
    } else {
        elements.push_back(resolved);
    }
    for (std::size_t index = 0; index < elements.size(); ++index) {
        std::optional<std::string> bytes;
        if (elements[index] != nullptr) {
            if (const auto* stream = std::get_if<pdf::Stream>(&elements[index]->value)) {
                bytes = decode_content_stream_bounded(document, *stream);
            }
        }
        if (!contents.bytes.empty()) {
            contents.bytes.push_back('\n');
        }
        const std::size_t start = contents.bytes.size();
        if (bytes) {
            contents.bytes.reserve(start + bytes->size() + 1);
            contents.bytes.append(*bytes);
        }
        contents.pieces.push_back(ContentPiece{index, start, contents.bytes.size()});
    }
    return contents;
}

std::vector<ContentOperation>
parse_content_operations(std::string_view bytes, const ContentOperationAppender& append) {
    std::vector<ContentOperation> operations;
    detail::run_content_operation_loop(
        bytes,
        [&](std::string_view operator_bytes,
            std::vector<ContentToken>& operands,
            std::size_t start,
            std::size_t end) {
            append.push_operator(operations, operator_bytes, operands, start, end);
        },
        [&](ContentOperation image) { append.push_image(operations, std::move(image)); });
    return operations;
}

std::optional<Matrix> last_six_operands_as_matrix(std::span<const ContentToken> operands) noexcept {
    if (operands.size() < 6) {
        return std::nullopt;
    }
    Matrix matrix{};
    const auto last = operands.last(6);
    for (std::size_t i = 0; i < 6; ++i) {
        const float* number = last[i].number();
        if (number == nullptr || !std::isfinite(*number)) {
            return std::nullopt;
        }
        matrix[i] = *number;
    }
    return matrix;
}

Matrix form_ctm(const pdf::Document& document, const pdf::Dictionary& form, const Matrix& ctm) {
    return multiply_matrices(reduce::read_matrix_array(document, form), ctm);
}

void collect_xobject_placements(
    PlacementCollector& collector, const ContentOperationView& operation) {
    if (operation.inline_image != nullptr) {
        return;
    }
    const std::string_view op = operation.operator_bytes;
    if (op == "q") {
        if (collector.stack.size() < collector.max_depth) {
            collector.stack.push_back(collector.current);
        }
    } else if (op == "Q") {
        if (collector.stack.size() > collector.base_depth) {
            collector.current = collector.stack.back();
            collector.stack.pop_back();
        }
    } else if (op == "cm") {
        if (const auto matrix = last_six_operands_as_matrix(operation.operands)) {
            collector.current = multiply_matrices(*matrix, collector.current);
        }
    } else if (op == "Do" && !operation.operands.empty()) {
        if (const ContentName* name = operation.operands.back().name()) {
            collector.placements.push_back(XObjectPlacement{name->bytes, collector.current});
        }
    }
}

void xobject_names_used(
    bool& used, std::span<const std::string> names, const ContentOperationView& operation) {
    if (operation.inline_image != nullptr || operation.operator_bytes != "Do" ||
        operation.operands.empty()) {
        return;
    }
    const ContentName* name = operation.operands.back().name();
    if (name == nullptr) {
        return;
    }
    for (const std::string& candidate : names) {
        if (candidate == name->bytes) {
            used = true;
            return;
        }
    }
}

} // namespace quorvane::core::text_edit::content
