#include "core/src/imaging/decode_image.hpp"

#include "core/src/support/logging.hpp"

#include <stb_image.h>
#include <zlib.h>

#include <array>
#include <cstring>
#include <string_view>

namespace quorvane::core::imaging {
namespace {

using error::CoreError;
using error::ImageFileProblem;

CoreError image_problem(ImageFileProblem::Kind kind, std::string text = {}) {
    ImageFileProblem problem;
    problem.kind = kind;
    problem.text = std::move(text);
    return CoreError{error::ImageFile{problem}};
}

CoreError cancelled() {
    return CoreError{error::Cancelled{}};
}

enum class Road : std::uint8_t { Png, Jpeg, Decode, Refuse };

struct SignatureRow {
    std::string_view signature;
    std::string_view mask; // empty: every byte must match
    Road road;
    ImageSourceKind kind;
    std::string_view name; // for refused formats
};

using namespace std::string_view_literals;

// In the order the rows are tried.
constexpr std::array<SignatureRow, 22> signature_rows{{
    {"\x89PNG\r\n\x1a\n"sv, {}, Road::Png, ImageSourceKind::Png, {}},
    {"\xff\xd8\xff"sv, {}, Road::Jpeg, ImageSourceKind::Jpeg, {}},
    {"GIF89a"sv, {}, Road::Decode, ImageSourceKind::Gif, {}},
    {"GIF87a"sv, {}, Road::Decode, ImageSourceKind::Gif, {}},
    {"RIFF\0\0\0\0WEBP"sv, "\xff\xff\xff\xff\0\0\0\0"sv, Road::Decode, ImageSourceKind::WebP, {}},
    {"MM\0*"sv, {}, Road::Decode, ImageSourceKind::Tiff, {}},
    {"II*\0"sv, {}, Road::Decode, ImageSourceKind::Tiff, {}},
    {"DDS "sv, {}, Road::Refuse, ImageSourceKind::Png, "dds"},
    {"BM"sv, {}, Road::Decode, ImageSourceKind::Bmp, {}},
    {"\0\0\1\0"sv, {}, Road::Refuse, ImageSourceKind::Png, "ico"},
    {"#?RADIANCE"sv, {}, Road::Refuse, ImageSourceKind::Png, "hdr"},
    {"\0\0\0\0ftypavif"sv, "\xff\xff\0\0"sv, Road::Refuse, ImageSourceKind::Png, "avif"},
    {"v/1\1"sv, {}, Road::Refuse, ImageSourceKind::Png, "exr"},
    {"qoif"sv, {}, Road::Refuse, ImageSourceKind::Png, "qoi"},
    {"P1"sv, {}, Road::Refuse, ImageSourceKind::Png, "pbm"},
    {"P2"sv, {}, Road::Refuse, ImageSourceKind::Png, "pbm"},
    {"P3"sv, {}, Road::Refuse, ImageSourceKind::Png, "pbm"},
    {"P4"sv, {}, Road::Refuse, ImageSourceKind::Png, "pbm"},
    {"P5"sv, {}, Road::Refuse, ImageSourceKind::Png, "pbm"},
    {"P6"sv, {}, Road::Refuse, ImageSourceKind::Png, "pbm"},
    {"P7"sv, {}, Road::Refuse, ImageSourceKind::Png, "pbm"},
    {"farbfeld"sv, {}, Road::Refuse, ImageSourceKind::Png, "ff"},
}};

bool row_matches(const SignatureRow& row, std::span<const std::uint8_t> bytes) {
    if (row.signature.size() > bytes.size()) {
        return false;
    }
    for (std::size_t i = 0; i < row.signature.size(); ++i) {
        // A mask byte 0 accepts any byte; past the mask's end bytes must match.
        if (i < row.mask.size() && row.mask[i] == '\0') {
            continue;
        }
        if (bytes[i] != static_cast<std::uint8_t>(row.signature[i])) {
            return false;
        }
    }
    return true;
}

bool is_cancelled(const DecodeOptions& options) {
    return options.cancel && options.cancel->load();
}

void set_progress(const DecodeOptions& options, std::uint32_t value) {
    if (options.progress) {
        options.progress->store(std::min<std::uint32_t>(value, 1000));
    }
}

SharedBytes share(std::vector<std::uint8_t> bytes) {
    return std::make_shared<const std::vector<std::uint8_t>>(std::move(bytes));
}

// zlib with the fast compressor, in blocks of 4 MiB, reporting progress from
// `start` to `end` and reading the cancel flag after each block.
std::expected<std::vector<std::uint8_t>, CoreError> deflate_blocks(
    std::span<const std::uint8_t> input, const DecodeOptions& options, std::uint32_t start, std::uint32_t end) {
    constexpr std::size_t block = 4'194'304;
    const std::size_t blocks = std::max<std::size_t>(1, (input.size() + block - 1) / block);
    z_stream stream{};
    if (deflateInit(&stream, Z_BEST_SPEED) != Z_OK) {
        return std::unexpected(image_problem(ImageFileProblem::Kind::Damaged));
    }
    std::vector<std::uint8_t> out(deflateBound(&stream, static_cast<uLong>(input.size())) + 64);
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    for (std::size_t b = 0; b < blocks; ++b) {
        const std::size_t from = b * block;
        const std::size_t size = std::min(block, input.size() - std::min(from, input.size()));
        stream.next_in = const_cast<Bytef*>(input.data() + from);
        stream.avail_in = static_cast<uInt>(size);
        const int flush = b + 1 == blocks ? Z_FINISH : Z_NO_FLUSH;
        const int status = deflate(&stream, flush);
        if (status == Z_STREAM_ERROR || (flush == Z_FINISH && status != Z_STREAM_END)) {
            deflateEnd(&stream);
            return std::unexpected(image_problem(ImageFileProblem::Kind::Damaged));
        }
        set_progress(options, start + static_cast<std::uint32_t>((b + 1) * (end - start) / blocks));
        if (is_cancelled(options)) {
            deflateEnd(&stream);
            return std::unexpected(cancelled());
        }
    }
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

std::expected<ImportedImage, CoreError> decode_with_image_library(
    std::span<const std::uint8_t> bytes, ImageSourceKind kind, const DecodeOptions& options) {
    const auto log = support::logger("quorvane_core::image_edit::import");
    if (kind == ImageSourceKind::WebP || kind == ImageSourceKind::Tiff) {
        log->info("image illisible : {}", "aucun décodeur pour ce format");
        return std::unexpected(image_problem(ImageFileProblem::Kind::Damaged));
    }
    int width = 0;
    int height = 0;
    int channels = 0;
    if (stbi_info_from_memory(bytes.data(), static_cast<int>(bytes.size()), &width, &height, &channels) == 0) {
        log->info("image illisible : {}", stbi_failure_reason() ? stbi_failure_reason() : "inconnu");
        return std::unexpected(image_problem(ImageFileProblem::Kind::Damaged));
    }
    // The decoder's own limits, checked before it allocates.
    if (width > static_cast<int>(max_image_side) || height > static_cast<int>(max_image_side) ||
        static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) * 4 > 800'000'000ull) {
        log->info("image illisible : {}", "dimensions au-delà des limites du décodeur");
        return std::unexpected(image_problem(ImageFileProblem::Kind::Damaged));
    }
    unsigned char* pixels =
        stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &width, &height, &channels, 4);
    if (pixels == nullptr) {
        log->info("image illisible : {}", stbi_failure_reason() ? stbi_failure_reason() : "inconnu");
        return std::unexpected(image_problem(ImageFileProblem::Kind::Damaged));
    }
    const std::size_t size = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
    std::vector<std::uint8_t> rgba(pixels, pixels + size);
    stbi_image_free(pixels);
    if (auto problem = image_size_problem(static_cast<std::uint64_t>(width), static_cast<std::uint64_t>(height))) {
        return std::unexpected(*problem);
    }
    set_progress(options, 400);
    if (is_cancelled(options)) {
        return std::unexpected(cancelled());
    }
    auto encoding = compress_pixels_as_flate_image(
        static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height), rgba, options);
    if (!encoding) {
        return std::unexpected(encoding.error());
    }
    ImportedImage image;
    image.encoding = std::move(*encoding);
    image.source = share(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
    image.source_bytes = ImageSourceBytes::FileBytes;
    image.width = static_cast<std::uint32_t>(width);
    image.height = static_cast<std::uint32_t>(height);
    image.source_kind = kind;
    image.orientation = 1;
    return image;
}

} // namespace

std::optional<CoreError> image_size_problem(std::uint64_t width, std::uint64_t height) {
    if (width == 0 || height == 0) {
        return image_problem(ImageFileProblem::Kind::Empty);
    }
    if (width > max_image_side || height > max_image_side || width * height > max_image_pixels) {
        ImageFileProblem problem;
        problem.kind = ImageFileProblem::Kind::TooLarge;
        problem.width = static_cast<std::uint32_t>(std::min<std::uint64_t>(width, UINT32_MAX));
        problem.height = static_cast<std::uint32_t>(std::min<std::uint64_t>(height, UINT32_MAX));
        problem.megapixel_limit = max_image_megapixels;
        return CoreError{error::ImageFile{problem}};
    }
    return std::nullopt;
}

std::expected<FlateImage, CoreError> compress_pixels_as_flate_image(
    std::uint32_t width, std::uint32_t height, std::span<const std::uint8_t> rgba, const DecodeOptions& options) {
    const std::size_t row_pixels = width;
    const std::size_t row_bytes = row_pixels * 3;
    std::vector<std::uint8_t> colour;
    colour.reserve((row_bytes + 1) * height);
    std::vector<std::uint8_t> alpha;
    alpha.reserve(row_pixels * height);
    bool opaque = true;
    for (std::size_t y = 0; y < height; ++y) {
        colour.push_back(2); // the PNG Up filter
        for (std::size_t x = 0; x < row_pixels; ++x) {
            const std::size_t at = (y * row_pixels + x) * 4;
            for (std::size_t c = 0; c < 3; ++c) {
                const std::uint8_t above = y == 0 ? 0 : rgba[at - row_pixels * 4 + c];
                colour.push_back(static_cast<std::uint8_t>(rgba[at + c] - above));
            }
            alpha.push_back(rgba[at + 3]);
            opaque = opaque && rgba[at + 3] == 255;
        }
    }
    set_progress(options, 500);
    if (is_cancelled(options)) {
        return std::unexpected(cancelled());
    }
    auto data = deflate_blocks(colour, options, 500, opaque ? 980 : 850);
    if (!data) {
        return std::unexpected(data.error());
    }
    FlateImage image;
    image.colour = ImageColour::Rgb;
    image.data = share(std::move(*data));
    image.predictor = true;
    image.kept_png = false;
    image.bits_per_component = 8;
    if (!opaque) {
        auto plane = deflate_blocks(alpha, options, 850, 980);
        if (!plane) {
            return std::unexpected(plane.error());
        }
        image.alpha = share(std::move(*plane));
    }
    return image;
}

std::expected<ImportedImage, CoreError>
decode_imported_image(std::span<const std::uint8_t> bytes, const DecodeOptions& options) {
    set_progress(options, 20);
    if (is_cancelled(options)) {
        return std::unexpected(cancelled());
    }
    for (const SignatureRow& row : signature_rows) {
        if (!row_matches(row, bytes)) {
            continue;
        }
        if (row.road == Road::Refuse) {
            return std::unexpected(image_problem(ImageFileProblem::Kind::UnsupportedFormat, std::string(row.name)));
        }
        return decode_with_image_library(bytes, row.kind, options);
    }
    return std::unexpected(image_problem(ImageFileProblem::Kind::NotAnImage));
}

std::expected<ImportedImage, CoreError> import_rgba_pixels(
    std::uint32_t width, std::uint32_t height, std::vector<std::uint8_t> pixels, const DecodeOptions& options) {
    if (auto problem = image_size_problem(width, height)) {
        return std::unexpected(*problem);
    }
    if (pixels.size() != static_cast<std::uint64_t>(width) * height * 4) {
        return std::unexpected(CoreError{error::InvalidParameter{"pixels RGBA de taille incohérente"}});
    }
    auto encoding = compress_pixels_as_flate_image(width, height, pixels, options);
    if (!encoding) {
        return std::unexpected(encoding.error());
    }
    ImportedImage image;
    image.encoding = std::move(*encoding);
    image.source = share(std::move(pixels));
    image.source_bytes = ImageSourceBytes::RgbaPixels;
    image.width = width;
    image.height = height;
    image.source_kind = ImageSourceKind::RawRgba;
    image.orientation = 1;
    return image;
}

} // namespace quorvane::core::imaging
