// The raster image kinds that the program takes in, told by a file's
// extension.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace quorvane::core::imaging {

enum class ImageKind : std::uint8_t { Png = 0, Jpeg, Tiff, Bmp, Gif, Webp };

// png; jpg, jpe, jpeg, jfif; tif, tiff; bmp, dib; gif; webp, compared
// without regard to ASCII case; none for anything else.
std::optional<ImageKind> image_kind_from_extension(std::string_view extension);

} // namespace quorvane::core::imaging
