// Reading line-oriented data files (glyph lists, font metrics) compiled into
// the program.
#pragma once

#include <cstddef>
#include <string_view>

namespace quorvane::core::support {

// The line of `text` that starts at `pos`, without its LF or CR LF; `pos`
// moves to the start of the next line (past the end after the last one).
inline std::string_view take_text_line(std::string_view text, std::size_t& pos) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) {
        end = text.size();
    }
    std::string_view line = text.substr(pos, end - pos);
    pos = end + 1;
    if (!line.empty() && line.back() == '\r') {
        line.remove_suffix(1);
    }
    return line;
}

} // namespace quorvane::core::support
