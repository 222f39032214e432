// The program's version, as the build stamps it.
#pragma once

#include <string_view>

namespace quorvane::app::viewer {

std::string_view program_version();

} // namespace quorvane::app::viewer
