// Text entries of structure elements and other dictionaries that readers of
// the document show to people (/Alt, /ActualText, /E …).
#pragma once

#include "core/src/pdf/object.hpp"

#include <optional>
#include <string>
#include <string_view>

namespace quorvane::core::accessibility {

// With a text that is not empty once trimmed of Unicode white space, sets
// `key` to that trimmed text as a PDF text string (PDFDocEncoding when every
// character has a byte there, else UTF-16BE after FE FF); otherwise removes
// the key.
void set_text_string_entry(
    pdf::Dictionary& dictionary, std::string_view key, const std::optional<std::string>& text);

} // namespace quorvane::core::accessibility
