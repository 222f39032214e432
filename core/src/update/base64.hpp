// The program's standard Base64 decoder (RFC 4648 section 4 alphabet), shared
// by the key and signature texts of signed updates and the signature library.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace quorvane::core::update {

// "=" is skipped wherever it stands; any other character outside the
// alphabet (white space included) makes the whole decoding fail. Bits left
// over at the end are dropped.
std::optional<std::vector<std::uint8_t>> decode_base64_standard(std::string_view text);

} // namespace quorvane::core::update
