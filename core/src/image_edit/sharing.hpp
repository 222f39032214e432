// Whether page objects are shared with other pages, and the collection of
// content operations that the page scans share.
#pragma once

#include "core/src/text_edit/content/lexer.hpp"

#include <cstddef>
#include <string_view>
#include <vector>

namespace quorvane::core::image_edit {

// Appends an ordinary operation given in borrowed form: a copy of the operator
// bytes and the pending operands, which are moved out (the pending list is
// left empty for the next operator); the offsets are kept.
void push_content_operation(
    std::vector<text_edit::content::ContentOperation>& list,
    std::string_view operator_bytes,
    std::vector<text_edit::content::ContentToken>& pending_operands,
    std::size_t start,
    std::size_t end);

// Appends an operation that already owns its data (an inline image) unchanged.
void push_content_operation(
    std::vector<text_edit::content::ContentOperation>& list,
    text_edit::content::ContentOperation operation);

} // namespace quorvane::core::image_edit
