// Opening a file with the desktop's default application ("xdg-open").
#pragma once

#include <expected>
#include <filesystem>
#include <string>

namespace quorvane::app::app {

// Starts the desktop's opener on `path` without waiting for it; the failure
// text when it cannot be started.
std::expected<void, std::string> open_with_system_viewer(const std::filesystem::path& path);

} // namespace quorvane::app::app
