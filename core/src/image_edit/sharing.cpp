#include "core/src/image_edit/sharing.hpp"

#include <string>
#include <utility>

namespace quorvane::core::image_edit {

void push_content_operation(
    std::vector<text_edit::content::ContentOperation>& list,
    std::string_view operator_bytes,
    std::vector<text_edit::content::ContentToken>& pending_operands,
    std::size_t start,
    std::size_t end) {
    list.push_back(text_edit::content::ContentOperation{
        .inline_data = std::nullopt,
        .operator_bytes = std::string(operator_bytes),
        .operands = std::move(pending_operands),
        .start = start,
        .end = end,
    });
    pending_operands.clear(); // a moved-from vector is valid but unspecified
}

void push_content_operation(
    std::vector<text_edit::content::ContentOperation>& list,
    text_edit::content::ContentOperation operation) {
    list.push_back(std::move(operation));
}

} // namespace quorvane::core::image_edit
