// Text strings the program writes into PDF dictionaries (labels, names,
// titles): plain bytes when the text is plain ASCII, else UTF-16BE after the
// byte-order mark FE FF, which every reader decodes the same way.
#pragma once

#include "core/src/pdf/object.hpp"

#include <string>
#include <string_view>

namespace quorvane::core::navigation {

// FE FF followed by the UTF-16BE code units of the UTF-8 text (invalid
// sequences become U+FFFD).
[[nodiscard]] std::string utf16be_text_string(std::string_view utf8);

// The text's bytes when every character is printable ASCII (32 to 126), else
// utf16be_text_string. A literal string.
[[nodiscard]] pdf::String pdf_text_string_object(std::string_view utf8);

} // namespace quorvane::core::navigation
