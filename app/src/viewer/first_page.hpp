// Renders page 1 of a PDF file through the run-time-loaded rendering engine,
// for the program's first window.
#pragma once

#include "app/src/ui/bootstrap_window.hpp"

#include <expected>
#include <filesystem>
#include <string>

namespace quorvane::app::viewer {

// Page 1 of `path` rendered `width` pixels wide (height from the page's
// proportions), opaque white background; a French text saying what failed.
std::expected<ui::PageImage, std::string> render_first_page(const std::filesystem::path& path, int width);

} // namespace quorvane::app::viewer
