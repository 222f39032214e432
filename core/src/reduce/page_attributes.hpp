// Entries of pages and forms that content readers look up through the
// object graph: attributes inherited down the page tree, and /Matrix.
#pragma once

#include "core/src/pdf/document.hpp"
#include "core/src/pdf/object.hpp"

#include <array>
#include <string_view>

namespace quorvane::core::reduce {

// The value of `key` in `dictionary` (normally a page), or, when it is absent,
// null or a reference to a missing object, in the nearest /Parent that has
// it. References are followed. At most 64 dictionaries are examined (the
// given one and 63 ancestors). Null when nothing is found.
[[nodiscard]] const pdf::Object* get_inherited_page_attribute(
    const pdf::Document& document, const pdf::Dictionary& dictionary, std::string_view key);

// /Matrix of a form, pattern or appearance (references followed): the
// integers and finite reals of the array, in order, when there are exactly
// six of them; otherwise the identity 1 0 0 1 0 0.
[[nodiscard]] std::array<float, 6>
read_matrix_array(const pdf::Document& document, const pdf::Dictionary& dictionary);

} // namespace quorvane::core::reduce
