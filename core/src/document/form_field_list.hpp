// The form fields of an open document as the window keeps them: full name,
// kind, flags, value and widgets with their pages and rectangles.
#pragma once

#include "core/src/error/core_error.hpp"
#include "core/src/forms/field_info.hpp"

#include <cstdint>
#include <expected>
#include <string_view>
#include <vector>

namespace quorvane::core::document {

class OpenDocument;

// The kind byte of a field from its /FT and /Ff: 0 text, 1 multiline,
// 2 password, 3 check box, 4 radio button, 5 drop-down list, 6 list box,
// 7 push button, 8 signature. A field without a known type counts as text.
[[nodiscard]] std::uint8_t form_field_kind(std::string_view field_type, std::int64_t flags);

// Every terminal field in the order of the field tree. Widget rectangles are
// in page space: points, origin at the top-left corner of the page, y
// growing downwards. Widgets that lie on no page are left out. Fails only
// when the document cannot be read at object level.
[[nodiscard]] std::expected<std::vector<forms::FormFieldInfo>, error::CoreError>
list_form_fields(const OpenDocument& document);

} // namespace quorvane::core::document
