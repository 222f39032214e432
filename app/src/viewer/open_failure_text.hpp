// What the window says, in the interface language, when a document cannot
// be shown.
#pragma once

#include "app/src/viewer/first_page.hpp"

#include <filesystem>
#include <string>

namespace quorvane::app::viewer {

std::string open_failure_text(const std::filesystem::path& path, const FirstPageError& error);

} // namespace quorvane::app::viewer
