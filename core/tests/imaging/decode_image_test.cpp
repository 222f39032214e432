#include "core/src/imaging/decode_image.hpp"

#include "core/tests/support/png_bytes.hpp"

#include <zlib.h>

#include <gtest/gtest.h>

namespace quorvane::core::imaging {
namespace {

using error::ImageFileProblem;
using Kind = ImageFileProblem::Kind;

std::vector<std::uint8_t> bytes_of(std::string_view text) {
    return {text.begin(), text.end()};
}

std::optional<ImageFileProblem> problem_of(const std::expected<ImportedImage, error::CoreError>& result) {
    if (result) {
        return std::nullopt;
    }
    const auto* image = result.error().get_if<error::ImageFile>();
    return image ? std::optional(image->problem) : std::nullopt;
}

using quorvane::testing::png_of;

std::vector<std::uint8_t> inflate_all(const std::vector<std::uint8_t>& z) {
    std::vector<std::uint8_t> out(1 << 20);
    uLongf size = static_cast<uLongf>(out.size());
    EXPECT_EQ(uncompress(out.data(), &size, z.data(), static_cast<uLong>(z.size())), Z_OK);
    out.resize(size);
    return out;
}

TEST(DecodeImportedImage, RecognisesFormatsByTheirLeadingBytes) {
    using namespace std::string_literals;
    struct Case {
        std::string bytes;
        Kind kind;
        std::string name;
    };
    const Case cases[] = {
        {"random bytes here", Kind::NotAnImage, ""},
        {"", Kind::NotAnImage, ""},
        {"qoif\0\0\0\1"s, Kind::UnsupportedFormat, "qoi"},
        {"DDS |||"s, Kind::UnsupportedFormat, "dds"},
        {"\0\0\1\0\1\0"s, Kind::UnsupportedFormat, "ico"},
        {"#?RADIANCE\n"s, Kind::UnsupportedFormat, "hdr"},
        {"\0\0\0\x1c" "ftypavif"s, Kind::UnsupportedFormat, "avif"},
        {"P6 1 1 255\n"s, Kind::UnsupportedFormat, "pbm"},
        {"farbfeld\0\0"s, Kind::UnsupportedFormat, "ff"},
        // Recognised, then refused by the decoder.
        {"GIF89a\0\0\0\0"s, Kind::Damaged, ""},
        {"\x89PNG\r\n\x1a\n\0\0"s, Kind::Damaged, ""},
        {"BM\0\0"s, Kind::Damaged, ""},
        {"RIFF\x10\0\0\0WEBPVP8 "s, Kind::Damaged, ""},
    };
    for (const auto& c : cases) {
        const auto problem = problem_of(decode_imported_image(bytes_of(c.bytes), {}));
        ASSERT_TRUE(problem.has_value()) << c.bytes;
        EXPECT_EQ(problem->kind, c.kind) << c.bytes;
        EXPECT_EQ(problem->text, c.name) << c.bytes;
    }
}

TEST(DecodeImportedImage, DecodesAPngIntoUpFilteredFlateRows) {
    const std::vector<std::uint8_t> rgba{
        10, 20, 30, 255, 40, 50, 60, 255, //
        11, 22, 33, 255, 200, 100, 0, 255};
    DecodeOptions options;
    const auto image = decode_imported_image(png_of(2, 2, rgba), options);
    ASSERT_TRUE(image.has_value()) << error::to_string(image.error());
    EXPECT_EQ(image->width, 2u);
    EXPECT_EQ(image->height, 2u);
    EXPECT_EQ(image->source_kind, ImageSourceKind::Png);
    EXPECT_EQ(image->source_bytes, ImageSourceBytes::FileBytes);
    EXPECT_FALSE(image->encoding.alpha.has_value()) << "opaque: no alpha plane";
    EXPECT_TRUE(image->encoding.predictor);
    EXPECT_EQ(image->encoding.bits_per_component, 8);
    EXPECT_EQ(options.progress->load(), 980u);
    // Row 0 is stored as is, row 1 as the difference to row 0.
    const std::vector<std::uint8_t> expected{
        2, 10, 20, 30, 40, 50, 60, //
        2, 1, 2, 3, 160, 50, static_cast<std::uint8_t>(0 - 60)};
    EXPECT_EQ(inflate_all(*image->encoding.data), expected);
}

TEST(ImportRgbaPixels, KeepsAlphaOnlyWhenSomePixelIsTranslucent) {
    const std::vector<std::uint8_t> opaque{1, 2, 3, 255, 4, 5, 6, 255};
    const auto plain = import_rgba_pixels(2, 1, opaque, {});
    ASSERT_TRUE(plain.has_value());
    EXPECT_FALSE(plain->encoding.alpha.has_value());
    EXPECT_EQ(plain->source_kind, ImageSourceKind::RawRgba);
    EXPECT_EQ(plain->source_bytes, ImageSourceBytes::RgbaPixels);
    EXPECT_EQ(*plain->source, opaque);

    const std::vector<std::uint8_t> one_clear{1, 2, 3, 255, 4, 5, 6, 0};
    const auto masked = import_rgba_pixels(2, 1, one_clear, {});
    ASSERT_TRUE(masked.has_value());
    ASSERT_TRUE(masked->encoding.alpha.has_value());
    EXPECT_EQ(inflate_all(**masked->encoding.alpha), (std::vector<std::uint8_t>{255, 0}));
}

TEST(ImportRgbaPixels, RefusesEmptyOversizedAndInconsistentPixels) {
    struct Case {
        std::uint32_t width;
        std::uint32_t height;
        Kind kind;
    };
    const Case cases[] = {
        {0, 5, Kind::Empty},
        {5, 0, Kind::Empty},
        {30001, 1, Kind::TooLarge},
        {1, 30001, Kind::TooLarge},
        {30000, 3334, Kind::TooLarge},
    };
    for (const auto& c : cases) {
        const auto problem = problem_of(import_rgba_pixels(c.width, c.height, {}, {}));
        ASSERT_TRUE(problem.has_value()) << c.width << "x" << c.height;
        EXPECT_EQ(problem->kind, c.kind);
        if (c.kind == Kind::TooLarge) {
            EXPECT_EQ(problem->width, c.width);
            EXPECT_EQ(problem->height, c.height);
            EXPECT_EQ(problem->megapixel_limit, 100u);
        }
    }
    EXPECT_FALSE(image_size_problem(30000, 3333).has_value());
    const auto wrong = import_rgba_pixels(2, 2, std::vector<std::uint8_t>(15), {});
    ASSERT_FALSE(wrong.has_value());
    EXPECT_EQ(error::to_string(wrong.error()), "paramètre invalide : pixels RGBA de taille incohérente");
}

TEST(ImportRgbaPixels, ARaisedCancelFlagStopsTheWork) {
    DecodeOptions options;
    options.cancel->store(true);
    const auto result = import_rgba_pixels(1, 1, {1, 2, 3, 4}, options);
    ASSERT_FALSE(result.has_value());
    EXPECT_TRUE(result.error().is<error::Cancelled>());
    EXPECT_FALSE(decode_imported_image(bytes_of("GIF89a"), options).has_value());
}

} // namespace
} // namespace quorvane::core::imaging
