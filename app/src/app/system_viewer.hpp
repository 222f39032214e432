// Opening a file or a folder with the desktop's default application.
#pragma once

#include <expected>
#include <filesystem>
#include <string>

namespace quorvane::app::app {

// Starts "xdg-open" on `path` and returns at once; the failure text when
// the program cannot be started. A short thread waits for it to end.
std::expected<void, std::string> open_with_system_viewer(const std::filesystem::path& path);

} // namespace quorvane::app::app
