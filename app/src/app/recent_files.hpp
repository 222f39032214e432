// The recent files of the window and the documents whose scan banner the
// user hid; paths are compared as paths, not as raw text.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace quorvane::app::app {

inline constexpr std::size_t max_recent_files = 20;

struct RecentFiles {
    std::vector<std::string> paths{}; // most recent first, at most 20
    std::vector<std::string> scan_banner_hidden{};
};

// Whether two texts name the same path, component by component (doubled and
// trailing separators and "." components ignored).
bool same_path(std::string_view a, std::string_view b);

// The recent paths from their stored lines: the first spelling of a path
// kept, at most 20.
std::vector<std::string> parse_recent_files(std::string_view text);

// Puts `path` at the front, removing another spelling of it; keeps 20.
void add_recent_file(RecentFiles& recent, const std::string& path);

// Removes every spelling of `path`.
void remove_recent_file(RecentFiles& recent, const std::string& path);

} // namespace quorvane::app::app
