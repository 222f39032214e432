#include "app/src/app/recent_files.hpp"

#include "app/src/app/stored_values.hpp"

#include <algorithm>

namespace quorvane::app::app {

namespace {

std::vector<std::string_view> path_components(std::string_view text) {
    std::vector<std::string_view> parts;
    if (!text.empty() && text.front() == '/') {
        parts.emplace_back("/");
    }
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t end = text.find('/', at);
        const std::string_view part =
            text.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at);
        if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        if (end == std::string_view::npos) {
            break;
        }
        at = end + 1;
    }
    return parts;
}

} // namespace

bool same_path(std::string_view a, std::string_view b) {
    return path_components(a) == path_components(b);
}

std::vector<std::string> parse_recent_files(std::string_view text) {
    std::vector<std::string> kept;
    for (std::string& line : stored_line_list(text)) {
        if (kept.size() >= max_recent_files) {
            break;
        }
        const bool known = std::any_of(kept.begin(), kept.end(), [&](const std::string& path) {
            return same_path(path, line);
        });
        if (!known) {
            kept.push_back(std::move(line));
        }
    }
    return kept;
}

void add_recent_file(RecentFiles& recent, const std::string& path) {
    std::erase_if(recent.paths, [&](const std::string& known) { return same_path(known, path); });
    recent.paths.insert(recent.paths.begin(), path);
    if (recent.paths.size() > max_recent_files) {
        recent.paths.resize(max_recent_files);
    }
}

void remove_recent_file(RecentFiles& recent, const std::string& path) {
    std::erase_if(recent.paths, [&](const std::string& known) { return same_path(known, path); });
}

} // namespace quorvane::app::app
