#include "core/src/page_tone/page_tone.hpp"

#include "core/src/engine/engine_lock.hpp"
#include "core/src/export/single_page.hpp"
#include "core/tests/document/document_test_support.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace quorvane::core::page_tone {
namespace {

using Rgba = std::array<std::uint8_t, 4>;

Rgba pixel(const RenderedRegion& image, std::uint32_t x, std::uint32_t y) {
    const std::size_t at = (std::size_t{y} * image.width + x) * 4;
    return {image.pixels[at], image.pixels[at + 1], image.pixels[at + 2], image.pixels[at + 3]};
}

constexpr Rgba red{255, 0, 0, 255};
constexpr Rgba white{255, 255, 255, 255};

TEST(PageImageSize, Rules) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        std::string_view name;
        std::uint32_t width;
        float width_pt;
        float height_pt;
        std::uint32_t expected_width;
        std::uint32_t expected_height;
    } cases[] = {
        {"proportional", 400, 200, 100, 400, 200},
        {"rounds_half_away_from_zero", 3, 2, 1, 3, 2}, // 1.5 gives 2
        {"rounds_to_nearest", 5, 3, 1, 5, 2},          // 1.67 gives 2
        {"zero_width_is_one", 0, 200, 100, 1, 1},
        {"height_below_one_is_one", 10, 1000, 1, 10, 1},
        {"not_finite_height_is_one", 10, 0, 100, 10, 1},
        {"nan_is_one", 10, nan, 100, 10, 1},
        {"width_capped", 0xFFFF'FFFF, 1, 1, 0x7FFF'FFFF, 0x7FFF'FFFF},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ImageSize size = page_image_size(c.width, c.width_pt, c.height_pt);
        EXPECT_EQ(size.width, c.expected_width);
        EXPECT_EQ(size.height, c.expected_height);
    }
}

TEST(RegionText, PrintedForm) {
    EXPECT_EQ(
        region_text({0, 0, 512, 512}), "RenderRegion { x: 0, y: 0, width: 512, height: 512 }");
}

TEST(FlattenOntoWhite, ComposesPartlyTransparentPixels) {
    std::vector<std::uint8_t> pixels{
        255,
        0,
        0,
        128, // half red
        0,
        0,
        0,
        0, // nothing
        10,
        20,
        30,
        255, // opaque: unchanged
        1,
        2, // a partial pixel is left alone
    };
    flatten_onto_white(pixels);
    // c·a + (255 − a)·255 + 127, divided by 255.
    const std::vector<std::uint8_t> expected{
        255, 127, 127, 255, 255, 255, 255, 255, 10, 20, 30, 255, 1, 2};
    EXPECT_EQ(pixels, expected);
}

class RenderRegions : public ::testing::Test {
protected:
    void SetUp() override {
        // A 200 × 100 page with a red box over x 50..150, y 25..75.
        loaded_ = quorvane::testing::load_plain(
            quorvane::testing::one_page_pdf("1 0 0 rg 50 25 100 50 re f", "[0 0 200 100]"));
        ASSERT_NE(loaded_, nullptr);
    }

    std::expected<std::vector<RenderedRegion>, error::CoreError> render(
        std::uint32_t width,
        std::optional<std::vector<RenderRegion>> regions,
        std::optional<PageTone> tone = {}) {
        engine::EngineLockGuard lock = engine::acquire_engine_lock();
        return apply_page_tone(loaded_->bindings(), *loaded_, 0, width, regions, false, tone);
    }

    engine::LoadedDocumentPtr loaded_;
};

TEST_F(RenderRegions, RegionsComeBackInOrderAndClipped) {
    auto images = render(
        400, std::vector<RenderRegion>{{190, 90, 20, 20}, {350, 150, 100, 100}, {0, 0, 10, 10}});
    ASSERT_TRUE(images) << error::to_string(images.error());
    ASSERT_EQ(images->size(), 3U);
    const RenderedRegion& inside = (*images)[0];
    EXPECT_EQ(inside.width, 20U);
    EXPECT_EQ(inside.height, 20U);
    EXPECT_EQ(pixel(inside, 10, 10), red); // page image pixel (200, 100)
    const RenderedRegion& clipped = (*images)[1];
    EXPECT_EQ(clipped.width, 50U); // 400 − 350
    EXPECT_EQ(clipped.height, 50U);
    EXPECT_EQ(clipped.pixels.size(), 50U * 50U * 4U);
    EXPECT_EQ(pixel(clipped, 49, 49), white);
    EXPECT_EQ(pixel((*images)[2], 5, 5), white);
}

TEST_F(RenderRegions, RegionMatchesTheSamePixelsOfTheWholePage) {
    auto whole = render(400, std::nullopt);
    auto part = render(400, std::vector<RenderRegion>{{90, 40, 30, 20}});
    ASSERT_TRUE(whole && part);
    ASSERT_EQ(whole->size(), 1U);
    for (std::uint32_t y = 0; y < 20; ++y) {
        for (std::uint32_t x = 0; x < 30; ++x) {
            ASSERT_EQ(pixel((*part)[0], x, y), pixel((*whole)[0], 90 + x, 40 + y)) << x << "," << y;
        }
    }
}

TEST_F(RenderRegions, RegionOutsideTheImageIsRefused) {
    const struct {
        std::string_view name;
        RenderRegion region;
        std::string text;
    } cases[] = {
        {"right_of_the_image",
         {400, 0, 10, 10},
         "paramètre invalide : zone RenderRegion { x: 400, y: 0, width: 10, height: 10 } hors de "
         "l'image de 400 × 200 px"},
        {"below_the_image",
         {0, 250, 10, 10},
         "paramètre invalide : zone RenderRegion { x: 0, y: 250, width: 10, height: 10 } hors de "
         "l'image de 400 × 200 px"},
        {"empty",
         {5, 5, 0, 10},
         "paramètre invalide : zone RenderRegion { x: 5, y: 5, width: 0, height: 10 } hors de "
         "l'image de 400 × 200 px"},
        {"sum_saturates", {399, 0, 0xFFFF'FFFF, 1}, ""}, // clipped to one column: accepted
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto images = render(400, std::vector<RenderRegion>{{0, 0, 4, 4}, c.region});
        if (c.text.empty()) {
            ASSERT_TRUE(images);
            EXPECT_EQ((*images)[1].width, 1U);
            continue;
        }
        ASSERT_FALSE(images);
        EXPECT_EQ(error::to_string(images.error()), c.text);
    }
}

TEST_F(RenderRegions, OversizedRegionIsRefused) {
    // 2^30 pixels or more.
    auto images = render(60000, std::vector<RenderRegion>{{0, 0, 60000, 30000}});
    ASSERT_FALSE(images);
    EXPECT_EQ(
        error::to_string(images.error()),
        "paramètre invalide : image de 60000 × 30000 px trop grande");
    // Fewer pixels, but a buffer the engine's 32-bit sizes cannot describe.
    images = render(40000, std::vector<RenderRegion>{{0, 0, 40000, 20000}});
    ASSERT_FALSE(images);
    EXPECT_EQ(
        error::to_string(images.error()),
        "erreur PDFium : bitmap de 40000 × 20000 px hors des limites du moteur");
}

TEST_F(RenderRegions, PageOutOfRange) {
    engine::EngineLockGuard lock = engine::acquire_engine_lock();
    auto images =
        apply_page_tone(loaded_->bindings(), *loaded_, 1, 100, std::nullopt, false, std::nullopt);
    ASSERT_FALSE(images);
    EXPECT_EQ(error::to_string(images.error()), "page 1 inexistante (le document compte 1 pages)");
}

TEST_F(RenderRegions, ToneRecoloursTheRegion) {
    auto images = render(200, std::vector<RenderRegion>{{0, 0, 200, 100}}, PageTone::Sepia);
    ASSERT_TRUE(images) << error::to_string(images.error());
    // White and the red box through the sepia tables.
    EXPECT_EQ(pixel((*images)[0], 10, 10), (Rgba{244, 236, 216, 255}));
    EXPECT_EQ(pixel((*images)[0], 100, 50), (Rgba{244, 70, 54, 255}));
}

TEST(RenderTransparency, PageWithTransparencyIsComposedOverWhite) {
    quorvane::testing::PdfBuilder b;
    b.add(1, "<< /Type /Catalog /Pages 2 0 R >>");
    b.add(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    b.add(
        3,
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] /Contents 4 0 R "
        "/Resources << /ExtGState << /Half << /ca 0.5 >> >> >> "
        "/Group << /S /Transparency /CS /DeviceRGB >> >>");
    b.add_stream(4, "<< >>", "/Half gs 1 0 0 rg 0 0 100 100 re f");
    auto loaded = quorvane::testing::load_plain(b.build("<< /Root 1 0 R >>"));
    ASSERT_NE(loaded, nullptr);
    engine::EngineLockGuard lock = engine::acquire_engine_lock();
    auto images =
        apply_page_tone(loaded->bindings(), *loaded, 0, 10, std::nullopt, false, std::nullopt);
    ASSERT_TRUE(images);
    const Rgba composed = pixel((*images)[0], 5, 5);
    EXPECT_EQ(composed[0], 255);
    EXPECT_NEAR(composed[1], 127, 2); // half red over white
    EXPECT_NEAR(composed[2], 127, 2);
    EXPECT_EQ(composed[3], 255);

    // The object tools' previews keep the transparency: the page's own alpha
    // over a transparent start, not composed over white.
    FPDF_PAGE page =
        loaded->bindings().call<&engine::PdfiumFunctions::FPDF_LoadPage>(loaded->handle(), 0);
    ASSERT_NE(page, nullptr);
    auto kept = render_region_pixels(
        loaded->bindings(),
        page,
        ImageSize{10, 10},
        RenderRegion{0, 0, 10, 10},
        false,
        nullptr,
        true);
    loaded->bindings().call<&engine::PdfiumFunctions::FPDF_ClosePage>(page);
    ASSERT_TRUE(kept) << error::to_string(kept.error());
    EXPECT_EQ(kept->width, 10U);
    EXPECT_NEAR(pixel(*kept, 5, 5)[3], 128, 2) << "half covered";
}

TEST(RenderSinglePageImage, LastImageOfTheWholePage) {
    auto loaded =
        quorvane::testing::load_plain(quorvane::testing::many_pages_pdf(2, "[0 0 100 50]"));
    ASSERT_NE(loaded, nullptr);
    engine::EngineLockGuard lock = engine::acquire_engine_lock();
    auto image = export_::render_single_page_image(loaded->bindings(), *loaded, 1, 50, false);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width, 50U);
    EXPECT_EQ(image->height, 25U);
}

TEST(ApplyPageTone, PageTheEngineCannotLoadIsAnEngineFailure) {
    quorvane::testing::PdfBuilder b;
    b.add(1, "<< /Type /Catalog /Pages 2 0 R >>");
    b.add(2, "<< /Type /Pages /Kids [3 0 R 9 0 R] /Count 2 >>");
    b.add(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] >>");
    // Listed but impossible to parse: a page the engine counts and cannot load.
    b.add(9, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] (never closed");
    // Loaded as it is, without the repair that opening would make.
    auto loaded = quorvane::testing::load_plain(b.build("<< /Root 1 0 R >>"));
    ASSERT_NE(loaded, nullptr);
    engine::EngineLockGuard lock = engine::acquire_engine_lock();
    ASSERT_EQ(loaded->page_count(), 2);
    auto images =
        apply_page_tone(loaded->bindings(), *loaded, 1, 10, std::nullopt, false, std::nullopt);
    ASSERT_FALSE(images);
    EXPECT_EQ(error::to_string(images.error()), "erreur PDFium : PageError");
}

} // namespace
} // namespace quorvane::core::page_tone

namespace quorvane::core::page_tone {
namespace {

// A text widget whose normal appearance is a green square, in a document
// loaded without a form-fill environment of its own: the call makes one when
// the page has a widget annotation.
TEST(ApplyPageTone, FormFieldsOfADocumentWithoutEnvironment) {
    const auto file = [](bool with_form) {
        quorvane::testing::PdfBuilder b;
        b.add(
            1,
            with_form ? "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [4 0 R] >> >>"
                      : "<< /Type /Catalog /Pages 2 0 R >>");
        b.add(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
        b.add(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] /Annots [4 0 R] >>");
        b.add(
            4,
            "<< /FT /Tx /T (name) /Type /Annot /Subtype /Widget /Rect [0 0 100 100] /P 3 0 R "
            "/AP << /N 5 0 R >> >>");
        b.add_stream(
            5,
            "<< /Type /XObject /Subtype /Form /BBox [0 0 100 100] >>",
            "0 1 0 rg 0 0 100 100 re f");
        return b.build("<< /Root 1 0 R >>");
    };
    const Rgba green{0, 255, 0, 255};
    const struct {
        std::string_view name;
        bool with_form;
        bool draw;
        Rgba expected;
    } cases[] = {
        {"form_drawn", true, true, green},
        {"form_not_asked", true, false, white},
        // The page's widget decides, not the document's form: a widget that
        // belongs to no field is still drawn through a form environment.
        {"widget_of_no_field", false, true, green},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto loaded = quorvane::testing::load_plain(file(c.with_form));
        ASSERT_NE(loaded, nullptr);
        ASSERT_EQ(loaded->form_handle(), nullptr);
        engine::EngineLockGuard lock = engine::acquire_engine_lock();
        auto images =
            apply_page_tone(loaded->bindings(), *loaded, 0, 20, std::nullopt, c.draw, std::nullopt);
        ASSERT_TRUE(images);
        EXPECT_EQ(pixel((*images)[0], 10, 10), c.expected);
    }
}

} // namespace
} // namespace quorvane::core::page_tone
