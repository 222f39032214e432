// Paths written into the program's own text files (relaunch documents,
// recovery copies): the path itself when its bytes are UTF-8 without control
// characters, else "natif:" and two lower-case hex digits per byte.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace quorvane::app::graphics {

std::string encode_path_text(const std::filesystem::path& path);
// The reverse; none for "natif:" followed by anything but hex pairs.
std::optional<std::filesystem::path> decode_native_hex_value(std::string_view text);

} // namespace quorvane::app::graphics
