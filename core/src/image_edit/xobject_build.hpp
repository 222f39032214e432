// New image XObjects made from pixels the user brings: JPEG data kept as it
// is, everything else Flate-compressed, with a separate soft mask for alpha.
#pragma once

#include "core/src/error/core_error.hpp"
#include "core/src/image_edit/requests.hpp"
#include "core/src/imaging/imported_image.hpp"
#include "core/src/pdf/document.hpp"
#include "core/src/pdf/object_id.hpp"

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <variant>

namespace quorvane::core::image_edit {

// Flate-compressed samples (PNG-predicted rows when `encoding.predictor`),
// gray, RGB, or indexed over RGB with `palette` (3 bytes an entry).
struct FlateEncodedImage {
    imaging::FlateImage encoding{};
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::optional<std::string> palette{};
};

// Baseline or progressive JPEG data with 1, 3 or 4 components; `inverted`
// marks CMYK data stored inverted (as Adobe writes it).
struct JpegEncodedImage {
    std::string data{};
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint8_t components = 3;
    bool inverted = false;
};

using EncodedImage = std::variant<FlateEncodedImage, JpegEncodedImage>;

// Stores the image as a new image XObject (and its soft mask as another one)
// and returns its id. InvalidParameter "image sans pixels" for an empty image.
[[nodiscard]] std::expected<pdf::ObjectId, error::CoreError>
build_image_xobject(pdf::Document& document, const EncodedImage& image);

// A decoded raster as Flate data: RGB rows with the PNG Up filter, and an
// alpha plane only when some pixel is not opaque. InvalidParameter "pixels de
// taille incohérente" when the pixel count does not match the size.
[[nodiscard]] std::expected<FlateEncodedImage, error::CoreError> encode_decoded_image(const DecodedImage& image);

} // namespace quorvane::core::image_edit
