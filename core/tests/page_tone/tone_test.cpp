#include "core/src/page_tone/tone.hpp"

#include "core/src/engine/engine_lock.hpp"
#include "core/tests/document/document_test_support.hpp"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace quorvane::core::page_tone {
namespace {

using Rgba = std::array<std::uint8_t, 4>;

Rgba toned(PageTone tone, Rgba in) {
    const ToneTables tables = build_tone_tables(tone);
    tone_pixel_run(in, tables, tone == PageTone::SoftDark);
    return in;
}

TEST(ToneTables, InvertedIsTheComplement) {
    const ToneTables tables = build_tone_tables(PageTone::Inverted);
    for (int j = 0; j < 256; ++j) {
        const auto index = static_cast<std::size_t>(j);
        ASSERT_EQ(tables.red[index], 255 - j);
        ASSERT_EQ(tables.green[index], 255 - j);
        ASSERT_EQ(tables.blue[index], 255 - j);
    }
}

TEST(TonePixelRun, ToneEndPointsAndAlpha) {
    struct Case {
        std::string_view name;
        PageTone tone;
        Rgba in;
        Rgba out;
    };
    const Case cases[] = {
        {"inverted_white", PageTone::Inverted, {255, 255, 255, 255}, {0, 0, 0, 255}},
        {"inverted_mid_grey", PageTone::Inverted, {128, 128, 128, 7}, {127, 127, 127, 7}},
        {"sepia_white", PageTone::Sepia, {255, 255, 255, 255}, {244, 236, 216, 255}},
        {"sepia_black", PageTone::Sepia, {0, 0, 0, 0}, {91, 70, 54, 0}},
        {"soft_dark_white", PageTone::SoftDark, {255, 255, 255, 255}, {36, 39, 44, 255}},
        {"soft_dark_black", PageTone::SoftDark, {0, 0, 0, 128}, {230, 232, 235, 128}},
        {"soft_dark_red_keeps_its_hue", PageTone::SoftDark, {255, 0, 0, 255}, {230, 39, 44, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(toned(c.tone, c.in), c.out);
    }
}

TEST(TonePixelRun, ShortcutsChangeNoOutput) {
    // Uniform blocks, repeated blocks, runs of equal pixels and noise, against
    // every pixel toned on its own.
    std::vector<std::uint8_t> pixels;
    for (int i = 0; i < 64 * 3; ++i) {
        pixels.insert(pixels.end(), {200, 100, 50, 255});
    }
    for (int i = 0; i < 300; ++i) {
        const auto v = static_cast<std::uint8_t>((i * 37) % 256);
        const auto w = static_cast<std::uint8_t>((i / 3) % 256);
        pixels.insert(
            pixels.end(), {v, w, static_cast<std::uint8_t>(v ^ w), static_cast<std::uint8_t>(i)});
    }
    pixels.push_back(9); // a partial pixel
    for (const PageTone tone : {PageTone::Inverted, PageTone::Sepia, PageTone::SoftDark}) {
        SCOPED_TRACE(static_cast<int>(tone));
        const ToneTables tables = build_tone_tables(tone);
        const bool soft = tone == PageTone::SoftDark;
        std::vector<std::uint8_t> whole = pixels;
        tone_pixel_run(whole, tables, soft);
        std::vector<std::uint8_t> single = pixels;
        for (std::size_t i = 0; i + 4 <= single.size(); i += 4) {
            tone_pixel_run(std::span(single).subspan(i, 4), tables, soft);
        }
        EXPECT_EQ(whole, single);
        EXPECT_EQ(whole.back(), 9) << "a partial pixel is left alone";
    }
}

TEST(ExclusionsInRegion, IntersectedAndMadeRelative) {
    const std::vector<RenderRegion> images = {{10, 10, 20, 20}, {100, 100, 5, 5}, {0, 0, 12, 50}};
    EXPECT_EQ(
        exclusions_in_region(images, RenderRegion{8, 5, 10, 10}),
        (std::vector<ToneExclusion>{{2, 5, 10, 10}, {0, 0, 4, 10}}));
    EXPECT_TRUE(exclusions_in_region(images, RenderRegion{50, 50, 10, 10}).empty());
}

TEST(TonePixelRows, ExcludedColumnsKeepTheirColours) {
    // 5 × 2 white pixels; columns 1..2 of row 0 and 2..3 of both rows excluded.
    std::vector<std::uint8_t> pixels(5 * 2 * 4, 255);
    const std::vector<ToneExclusion> exclusions = {{1, 0, 3, 1}, {2, 0, 4, 2}};
    tone_pixel_rows(pixels, 5, 0, build_tone_tables(PageTone::Inverted), false, exclusions);
    std::string row0;
    std::string row1;
    for (std::size_t x = 0; x < 5; ++x) {
        row0.push_back(pixels[x * 4] == 0 ? 't' : '-');
        row1.push_back(pixels[(5 + x) * 4] == 0 ? 't' : '-');
    }
    EXPECT_EQ(row0, "t---t");
    EXPECT_EQ(row1, "tt--t");
    // The same rows handed over as rows 1 and 2 of the region.
    std::vector<std::uint8_t> later(5 * 2 * 4, 255);
    tone_pixel_rows(later, 5, 1, build_tone_tables(PageTone::Inverted), false, exclusions);
    EXPECT_EQ(later[1 * 4], 0) << "row 1 is not excluded at column 1";
    EXPECT_EQ(later[2 * 4], 255);
}

TEST(ToneRegion, ThreadsGiveTheSameOutput) {
    for (const std::uint32_t width : {512U, 511U}) {
        SCOPED_TRACE(width);
        RenderedRegion region;
        region.width = width;
        region.height = 512;
        region.pixels.resize(std::size_t{width} * 512 * 4);
        for (std::size_t i = 0; i < region.pixels.size(); ++i) {
            region.pixels[i] = static_cast<std::uint8_t>((i * 7 + i / 4096) % 251);
        }
        const std::vector<RenderRegion> images = {{100, 100, 50, 300}, {0, 510, 512, 2}};
        RenderedRegion threaded = region;
        tone_region(threaded, RenderRegion{0, 0, width, 512}, PageTone::SoftDark, images, 8);
        RenderedRegion alone = region;
        tone_region(alone, RenderRegion{0, 0, width, 512}, PageTone::SoftDark, images, 1);
        EXPECT_EQ(threaded.pixels, alone.pixels);
        EXPECT_NE(threaded.pixels, region.pixels);
        EXPECT_EQ(
            threaded.pixels[(std::size_t{200} * width + 120) * 4],
            region.pixels[(std::size_t{200} * width + 120) * 4])
            << "inside an image";
    }
}

// ---- pages drawn by the engine ------------------------------------------------------------------

// A 200 × 100 white page with `content` and a 2 × 2 green image /Im.
std::string page_with_image(
    const std::string& content,
    const std::vector<std::pair<int, std::string>>& forms = {},
    std::string_view form_entries = "") {
    quorvane::testing::PdfBuilder b;
    b.add(1, "<< /Type /Catalog /Pages 2 0 R >>");
    b.add(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    b.add(
        3,
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 100] /Contents 4 0 R "
        "/Resources << /XObject << /Im 5 0 R " +
            std::string(form_entries) + " >> >> >>");
    b.add_stream(4, "<< >>", content);
    b.add_stream(
        5,
        "<< /Type /XObject /Subtype /Image /Width 2 /Height 2 /ColorSpace /DeviceRGB "
        "/BitsPerComponent 8 >>",
        std::string("\x00\xFF\x00\x00\xFF\x00\x00\xFF\x00\x00\xFF\x00", 12));
    for (const auto& [number, body] : forms) {
        b.add(number, body);
    }
    return b.build("<< /Root 1 0 R >>");
}

class TonedPages : public ::testing::Test {
protected:
    RenderedRegion render(const std::string& pdf, std::optional<PageTone> tone) {
        auto loaded = quorvane::testing::load_plain(pdf);
        EXPECT_NE(loaded, nullptr);
        if (loaded == nullptr) {
            return {};
        }
        const engine::EngineLockGuard lock = engine::acquire_engine_lock();
        auto images =
            apply_page_tone(loaded->bindings(), *loaded, 0, 200, std::nullopt, false, tone);
        EXPECT_TRUE(images) << error::to_string(images.error());
        return images ? std::move(images->front()) : RenderedRegion{};
    }

    static Rgba at(const RenderedRegion& image, std::uint32_t x, std::uint32_t y) {
        const std::size_t i = (std::size_t{y} * image.width + x) * 4;
        return {image.pixels[i], image.pixels[i + 1], image.pixels[i + 2], image.pixels[i + 3]};
    }
};

constexpr Rgba green{0, 255, 0, 255};
constexpr Rgba magenta{255, 0, 255, 255};
constexpr Rgba black{0, 0, 0, 255};
constexpr Rgba white{255, 255, 255, 255};

TEST_F(TonedPages, ImagesKeepTheirColours) {
    // The image covers x 20..60 and y 20..60 of the page: device columns 20..59
    // and rows 40..79; its bounds reach column 60 and row 80, which stay as drawn.
    const std::string pdf = page_with_image("q 40 0 0 40 20 20 cm /Im Do Q");
    const RenderedRegion plain = render(pdf, std::nullopt);
    const RenderedRegion image = render(pdf, PageTone::Inverted);
    ASSERT_EQ(image.width, 200U);
    EXPECT_EQ(at(plain, 40, 60), green);
    EXPECT_EQ(at(image, 40, 60), green);
    EXPECT_EQ(at(image, 10, 10), black) << "the page around takes the tone";
    EXPECT_EQ(at(image, 60, 60), at(plain, 60, 60)) << "the last column the bounds reach";
    EXPECT_EQ(at(image, 40, 80), at(plain, 40, 80)) << "the last row the bounds reach";
    EXPECT_EQ(at(image, 62, 60), black);
}

TEST_F(TonedPages, ImageCoveringMostOfThePageIsToned) {
    const RenderedRegion image =
        render(page_with_image("q 200 0 0 100 0 0 cm /Im Do Q"), PageTone::Inverted);
    EXPECT_EQ(at(image, 100, 50), magenta);
}

TEST_F(TonedPages, MoreThan512ImagesTonesEverything) {
    std::string content;
    for (int i = 0; i < 513; ++i) {
        content += "q 1 0 0 1 " + std::to_string(i % 100) + " 0 cm /Im Do Q ";
    }
    content += "q 40 0 0 40 120 20 cm /Im Do Q";
    const RenderedRegion image = render(page_with_image(content), PageTone::Inverted);
    EXPECT_EQ(at(image, 140, 60), magenta);
    const RenderedRegion fewer = render(
        page_with_image("q 1 0 0 1 0 0 cm /Im Do Q q 40 0 0 40 120 20 cm /Im Do Q"),
        PageTone::Inverted);
    EXPECT_EQ(at(fewer, 140, 60), green);
}

// The image drawn through `levels` nested form objects.
std::string image_in_forms(int levels) {
    std::vector<std::pair<int, std::string>> forms;
    for (int level = 1; level <= levels; ++level) {
        const int number = 10 + level;
        const std::string inner = level == levels ? "q 40 0 0 40 20 20 cm /Im Do Q" : "/Fm Do";
        const std::string resources =
            level == levels ? "/XObject << /Im 5 0 R >>"
                            : "/XObject << /Fm " + std::to_string(number + 1) + " 0 R >>";
        forms.emplace_back(
            number,
            "<< /Type /XObject /Subtype /Form /BBox [0 0 200 100] /Resources << " + resources +
                " >> /Length " + std::to_string(inner.size()) + " >>\nstream\n" + inner +
                "\nendstream");
    }
    return page_with_image("/Fm Do", forms, "/Fm 11 0 R");
}

TEST_F(TonedPages, ImagesInsideFormsUpToEightLevels) {
    EXPECT_EQ(at(render(image_in_forms(8), PageTone::Inverted), 40, 60), green);
    EXPECT_EQ(at(render(image_in_forms(9), PageTone::Inverted), 40, 60), magenta);
    EXPECT_EQ(at(render(image_in_forms(9), std::nullopt), 40, 60), green) << "drawn either way";
}

TEST_F(TonedPages, ImageOfAScaledFormIsFoundWhereItIsDrawn) {
    // The form draws the image at x 100..180, y 20..60 of its own space; drawn
    // at half size it lands at x 50..90, y 10..30 of the page (device rows
    // 70..90). The engine reports the image's bounds in the form's space.
    const std::string inner = "q 80 0 0 40 100 20 cm /Im Do Q";
    const std::vector<std::pair<int, std::string>> forms = {
        {11,
         "<< /Type /XObject /Subtype /Form /BBox [0 0 400 200] /Resources << /XObject << /Im 5 0 R "
         ">> >> "
         "/Length " +
             std::to_string(inner.size()) + " >>\nstream\n" + inner + "\nendstream"}};
    const std::string pdf = page_with_image("q 0.5 0 0 0.5 0 0 cm /Fm Do Q", forms, "/Fm 11 0 R");
    const RenderedRegion plain = render(pdf, std::nullopt);
    const RenderedRegion toned = render(pdf, PageTone::Inverted);
    EXPECT_EQ(at(plain, 70, 80), green);
    EXPECT_EQ(at(toned, 70, 80), green);
    EXPECT_EQ(at(toned, 140, 50), black) << "where the form's own space would have put it";
}

TEST_F(TonedPages, WithoutToneThePixelsAreAsDrawn) {
    const RenderedRegion image =
        render(page_with_image("q 40 0 0 40 20 20 cm /Im Do Q"), std::nullopt);
    EXPECT_EQ(at(image, 10, 10), white);
    EXPECT_EQ(at(image, 40, 60), green);
}

} // namespace
} // namespace quorvane::core::page_tone
