// Image files and raw pixels brought onto a page, turned into ImportedImage.
#pragma once

#include "core/src/error/core_error.hpp"
#include "core/src/imaging/imported_image.hpp"

#include <expected>
#include <span>

namespace quorvane::core::imaging {

// Recognises the format by the file's leading bytes. Unrecognised bytes are
// "not an image"; formats the program does not place (DDS, ICO, HDR, AVIF,
// EXR, QOI, PNM, farbfeld) are refused by name.
// Reduced for now (the image editing module will complete it):
//  - JPEG files and eligible PNG files are decoded and compressed anew instead
//    of keeping their bytes (no DCT pass-through, no kept PNG data);
//  - no resolution or Exif orientation is read (orientation is always 1);
//  - WebP and TIFF files are refused as damaged: no decoder is wired in yet.
std::expected<ImportedImage, error::CoreError>
decode_imported_image(std::span<const std::uint8_t> bytes, const DecodeOptions& options);

// 8-bit RGBA pixels (rows top to bottom, taken over) as an image: empty
// sizes and sizes over the limits are image problems; a byte count other
// than width × height × 4 is "pixels RGBA de taille incohérente".
std::expected<ImportedImage, error::CoreError> import_rgba_pixels(
    std::uint32_t width,
    std::uint32_t height,
    std::vector<std::uint8_t> pixels,
    const DecodeOptions& options);

// 8-bit RGBA pixels compressed as a Flate image: colour rows with the PNG Up
// filter, an alpha plane only when some pixel is not opaque. Honours the
// cancel flag and raises the progress from 500 to 980.
std::expected<FlateImage, error::CoreError> compress_pixels_as_flate_image(
    std::uint32_t width,
    std::uint32_t height,
    std::span<const std::uint8_t> rgba,
    const DecodeOptions& options);

// The size rule shared by every image: Empty, TooLarge or nothing.
std::optional<error::CoreError> image_size_problem(std::uint64_t width, std::uint64_t height);

} // namespace quorvane::core::imaging
