// UTF-8 text as Unicode scalar values, as the form writers walk it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quorvane::core::form_write {

// The characters of `text`; each byte of an invalid or truncated sequence,
// an overlong form, a surrogate or a value above U+10FFFF gives U+FFFD.
std::vector<char32_t> decode_utf8(std::string_view text);

// `c` as UTF-8 (U+FFFD for a surrogate or a value above U+10FFFF).
void append_utf8(std::string& out, char32_t c);

} // namespace quorvane::core::form_write
