// The program's data folder: XDG_DATA_HOME (when set, not empty and
// absolute) or ~/.local/share, joined with the display name lower-cased and
// without white space ("Quorvane" gives "quorvane"). Only computed; nothing
// is created here.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace quorvane::app::lib {

std::optional<std::filesystem::path> app_data_dir(
    std::string_view display_name,
    const std::optional<std::string>& xdg_data_home,
    const std::optional<std::string>& home);

// The same from this process's environment.
std::optional<std::filesystem::path> app_data_dir(std::string_view display_name);

} // namespace quorvane::app::lib
