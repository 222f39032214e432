// The lenient readers of stored values: a value that does not read leaves
// the default of its field, nothing here fails loudly.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvane::app::app {

// The text without leading and trailing Unicode white space.
std::string_view trim_stored(std::string_view text);

// A trimmed decimal number that is finite ("inf", "nan" and hex forms refused).
std::optional<float> parse_stored_float(std::string_view text);

// A trimmed unsigned decimal with an optional leading "+"; none on overflow.
std::optional<std::uint64_t> parse_stored_u64(std::string_view text);
std::optional<std::uint32_t> parse_stored_u32(std::string_view text);

// The text split at line feeds, a trailing carriage return dropped from each
// line (nothing else changed; an empty text has no line).
std::vector<std::string_view> stored_raw_lines(std::string_view text);

// The text split at line feeds, a trailing carriage return dropped from each
// line, each line trimmed, empty lines skipped.
std::vector<std::string> stored_line_list(std::string_view text);

} // namespace quorvane::app::app
