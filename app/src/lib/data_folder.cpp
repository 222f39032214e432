#include "app/src/lib/data_folder.hpp"

#include <cstdlib>

namespace quorvane::app::lib {

namespace fs = std::filesystem;

std::optional<fs::path> app_data_dir(
    std::string_view display_name,
    const std::optional<std::string>& xdg_data_home,
    const std::optional<std::string>& home) {
    std::optional<fs::path> base;
    if (xdg_data_home && !xdg_data_home->empty() && xdg_data_home->front() == '/') {
        base = fs::path(*xdg_data_home);
    } else if (home && !home->empty()) {
        base = fs::path(*home) / ".local" / "share";
    }
    if (!base) {
        return std::nullopt;
    }
    std::string name;
    for (const char c : display_name) {
        if (c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r') {
            continue;
        }
        name += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    }
    return *base / name;
}

std::optional<fs::path> app_data_dir(std::string_view display_name) {
    const auto read = [](const char* name) -> std::optional<std::string> {
        const char* value = std::getenv(name);
        return value ? std::optional<std::string>(value) : std::nullopt;
    };
    return app_data_dir(display_name, read("XDG_DATA_HOME"), read("HOME"));
}

} // namespace quorvane::app::lib
