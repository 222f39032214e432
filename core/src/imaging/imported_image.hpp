// An image ready to be placed on a page: its data already in the form a PDF
// image object stores (here always Flate-compressed rows with the PNG Up
// predictor and an optional alpha plane), with the facts placing it needs.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace quorvane::core::imaging {

using SharedBytes = std::shared_ptr<const std::vector<std::uint8_t>>;

enum class ImageColour : std::uint8_t { Gray, Rgb };

struct FlateImage {
    ImageColour colour = ImageColour::Rgb;
    SharedBytes data{};                  // zlib stream; each row starts with a filter byte
    std::optional<SharedBytes> alpha{}; // zlib stream of one alpha sample a pixel; none when opaque
    bool predictor = true;
    bool kept_png = false;
    std::uint8_t bits_per_component = 8;
};

// What the image came from: the file's bytes, or raw RGBA pixels.
enum class ImageSourceBytes : std::uint8_t { FileBytes = 0, RgbaPixels = 1 };

// 0 PNG, 1 JPEG, 2 GIF, 3 WebP, 4 TIFF, 5 BMP, 6 raw RGBA pixels.
enum class ImageSourceKind : std::uint8_t { Png = 0, Jpeg, Gif, WebP, Tiff, Bmp, RawRgba };

struct ImportedImage {
    FlateImage encoding{};
    SharedBytes source{};
    ImageSourceBytes source_bytes = ImageSourceBytes::FileBytes;
    std::optional<std::pair<float, float>> resolution{}; // dots per inch
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    ImageSourceKind source_kind = ImageSourceKind::Png;
    std::uint8_t orientation = 1; // Exif orientation, 1 = as stored
};

// The shared cells of the job that asks for a decoding: a cancel flag another
// thread may raise, and progress in thousandths that the interface reads.
struct DecodeOptions {
    std::shared_ptr<std::atomic<bool>> cancel = std::make_shared<std::atomic<bool>>(false);
    std::shared_ptr<std::atomic<std::uint32_t>> progress = std::make_shared<std::atomic<std::uint32_t>>(0);
};

// Images larger than this are refused.
inline constexpr std::uint32_t max_image_side = 30000;
inline constexpr std::uint64_t max_image_pixels = 100'000'000;
inline constexpr std::uint64_t max_image_megapixels = 100;

} // namespace quorvane::core::imaging
