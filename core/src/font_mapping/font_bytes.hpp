// The bytes of one font file, never changed once made. Whoever reads the file
// (the font-file cache, a parsed face, a font program, the rendering engine's
// font callbacks) shares one buffer instead of a copy.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace quorvane::core::font_mapping {

// `owner` keeps `data` alive; it is null for the fonts built into the program,
// whose bytes live as long as the process.
struct FontBytes {
    std::shared_ptr<const void> owner{};
    std::span<const std::uint8_t> data{};
};

// The bytes of a file as the font-file cache keeps them, shared with it.
[[nodiscard]] FontBytes font_bytes_of_file(std::shared_ptr<const std::vector<std::uint8_t>> file);
// A buffer handed over: it moves, nothing is copied.
[[nodiscard]] FontBytes font_bytes_of_text(std::string bytes);
[[nodiscard]] FontBytes font_bytes_of_vector(std::vector<std::uint8_t> bytes);
// Bytes built into the program.
[[nodiscard]] FontBytes font_bytes_built_in(std::span<const std::uint8_t> bytes);

} // namespace quorvane::core::font_mapping
