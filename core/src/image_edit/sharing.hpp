// Whether page objects are shared with other pages, and the collection of
// content operations that the page scans share.
#pragma once

#include "core/src/image_edit/reference_index.hpp"
#include "core/src/pdf/document.hpp"
#include "core/src/pdf/object_id.hpp"
#include "core/src/text_edit/content/content.hpp"
#include "core/src/text_edit/content/lexer.hpp"

#include <cstddef>
#include <span>
#include <string>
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

// The two push_content_operation, for text_edit::content::parse_content_operations.
[[nodiscard]] text_edit::content::ContentOperationAppender content_operation_appender();

// Whether following the references to `xobject` upwards (page `page` passed
// over) reaches a page or a page-tree node; more than 10,000 objects visited
// answers yes.
[[nodiscard]] bool xobject_reachable_from_elsewhere(
    const ReferenceIndex& index,
    const pdf::Document& document,
    pdf::ObjectId xobject,
    pdf::ObjectId page);

// Whether something other than page `page` uses `xobject`: an upward walk
// (depth 3, at most 200 objects) through plain dictionaries answers yes at a
// catalog, an annotation, any dictionary with /Subtype, a non-dictionary or a
// missing object; then, in documents of at most 3,000 pages, the content
// streams of the other pages whose /XObject resources name it are searched
// for a Do of one of those names.
[[nodiscard]] bool xobject_used_elsewhere(
    const pdf::Document& document,
    std::span<const pdf::ObjectId> pages,
    pdf::ObjectId page,
    pdf::ObjectId xobject,
    const ReferenceIndex& index);

// The keys of `dictionary` whose value is (as written) a reference to `target`.
[[nodiscard]] std::vector<std::string>
xobject_names_for(const pdf::Dictionary& dictionary, pdf::ObjectId target);

} // namespace quorvane::core::image_edit
