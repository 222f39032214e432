#include "core/src/document/page_caches/page_boxes.hpp"

#include "core/src/engine/page_queries.hpp"
#include "core/tests/document/page_caches/page_ops_test_support.hpp"

#include <gtest/gtest.h>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace quorvane::core::document::page_caches {
namespace {

using quorvane::testing::engine_bytes;
using quorvane::testing::handle_over;
using quorvane::testing::one_page_pdf;
using quorvane::testing::qpdf_view;

// A 200 × 100 page whose page box starts at (10, 20), so that every mapping
// has to take the origin into account.
constexpr PageBox media{10, 20, 210, 120};

struct TurnCase {
    std::uint8_t turns;
    PageBox shown; // where own (20, 30)–(60, 50) lands
};

void PrintTo(const TurnCase& c, std::ostream* os) {
    *os << int(c.turns) << " quarter turns";
}

class BoxMapping : public ::testing::TestWithParam<TurnCase> {};

TEST_P(BoxMapping, OwnBoxLandsWhereTheTurnedPageShowsIt) {
    const TurnCase& c = GetParam();
    const PageBox own{20, 30, 60, 50};
    EXPECT_EQ(own_to_displayed(own, media, c.turns, 1.0F), c.shown);
    EXPECT_EQ(displayed_to_own(c.shown, media, c.turns, 1.0F), own);
    // The unit scales the shown box only.
    const PageBox doubled{c.shown.x0 * 2, c.shown.y0 * 2, c.shown.x1 * 2, c.shown.y1 * 2};
    EXPECT_EQ(own_to_displayed(own, media, c.turns, 2.0F), doubled);
    EXPECT_EQ(displayed_to_own(doubled, media, c.turns, 2.0F), own);
}

INSTANTIATE_TEST_SUITE_P(
    Turns,
    BoxMapping,
    ::testing::Values(
        TurnCase{0, {10, 70, 50, 90}},
        TurnCase{1, {10, 10, 30, 50}},
        TurnCase{2, {150, 10, 190, 30}},
        TurnCase{3, {70, 150, 90, 190}}));

TEST(PageBoxes, PageBoxIsTheWholeTurnedPage) {
    OpenDocument doc = handle_over(one_page_pdf("", "[10 20 210 120]", "/Rotate 90"));
    auto box = page_box(doc, 0);
    ASSERT_TRUE(box) << error::to_string(box.error());
    EXPECT_EQ(*box, (PageBox{0, 0, 100, 200}));
    auto crop = page_crop_box(doc, 0);
    ASSERT_TRUE(crop);
    EXPECT_FALSE(crop->has_value());
}

TEST(PageBoxes, CropBoxEqualToThePageBoxWithinTheToleranceCountsAsNone) {
    OpenDocument same = handle_over(one_page_pdf("", "[0 0 200 100]", "/CropBox [0.005 0 200 100]"));
    auto none = page_crop_box(same, 0);
    ASSERT_TRUE(none);
    EXPECT_FALSE(none->has_value());

    OpenDocument cropped = handle_over(one_page_pdf("", "[0 0 200 100]", "/CropBox [0.02 0 200 100]"));
    auto some = page_crop_box(cropped, 0);
    ASSERT_TRUE(some);
    ASSERT_TRUE(some->has_value());
    EXPECT_FLOAT_EQ((*some)->x0, 0.02F);
}

TEST(PageBoxes, AMissingPageIsOutOfRange) {
    OpenDocument doc = handle_over(one_page_pdf(""));
    auto box = page_box(doc, 1);
    ASSERT_FALSE(box);
    EXPECT_TRUE(box.error().is<error::PageOutOfRange>());
    auto crop = crop_page(doc, 3, PageBox{0, 0, 50, 50});
    ASSERT_FALSE(crop);
    EXPECT_TRUE(crop.error().is<error::PageOutOfRange>());
    EXPECT_FALSE(doc.modified);
}

// The /CropBox of the first page as qpdf reads the saved bytes; empty when
// the page has none of its own.
std::vector<double> qpdf_crop_box(const std::vector<std::uint8_t>& bytes) {
    QPDF q;
    q.setSuppressWarnings(true);
    q.processMemoryFile("saved", reinterpret_cast<const char*>(bytes.data()), bytes.size());
    QPDFObjectHandle page = q.getAllPages().at(0);
    QPDFObjectHandle crop = page.getKey("/CropBox");
    if (!crop.isArray()) {
        return {};
    }
    std::vector<double> values;
    for (int i = 0; i < crop.getArrayNItems(); ++i) {
        values.push_back(crop.getArrayItem(i).getNumericValue());
    }
    return values;
}

TEST(CropPage, SetsTheOwnBoxAndTheEngineShowsTheCroppedSize) {
    OpenDocument doc = handle_over(one_page_pdf("", "[10 20 210 120]", "/Rotate 90"));
    // Displayed 100 × 200: keep 40 wide from the left, 60 high from 20 down.
    ASSERT_TRUE(crop_page(doc, 0, PageBox{0, 20, 40, 80}));
    EXPECT_TRUE(doc.modified);
    EXPECT_EQ(doc.edit_counter, 1U);
    auto size = engine::page_size_points(doc, 0);
    ASSERT_TRUE(size);
    EXPECT_FLOAT_EQ(size->width, 40);
    EXPECT_FLOAT_EQ(size->height, 60);
    auto crop = page_crop_box(doc, 0);
    ASSERT_TRUE(crop);
    ASSERT_TRUE(crop->has_value());
    EXPECT_EQ(**crop, (PageBox{0, 20, 40, 80}));
    const auto bytes = engine_bytes(doc);
    EXPECT_EQ(qpdf_view(bytes).problems, "");
    // Turned back: x from 20 + 10 to 80 + 10, y from 0 + 20 to 40 + 20.
    EXPECT_EQ(qpdf_crop_box(bytes), (std::vector<double>{30, 20, 90, 60}));
}

TEST(CropPage, ABoxReachingPastThePageIsClampedWithinTheTolerance) {
    OpenDocument doc = handle_over(one_page_pdf("", "[0 0 200 100]"));
    ASSERT_TRUE(crop_page(doc, 0, PageBox{-0.005F, 10, 200.008F, 100.004F}));
    EXPECT_EQ(qpdf_crop_box(engine_bytes(doc)), (std::vector<double>{0, 0, 200, 90}));
}

struct RefusedCase {
    const char* name;
    PageBox shown;
};

void PrintTo(const RefusedCase& c, std::ostream* os) {
    *os << c.name;
}

class CropRefused : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(CropRefused, LeavesThePageAsItWasWithTheReason) {
    OpenDocument doc = handle_over(one_page_pdf("", "[0 0 200 100]"));
    auto result = crop_page(doc, 0, GetParam().shown);
    ASSERT_FALSE(result);
    const auto* refused = result.error().get_if<error::InvalidParameter>();
    ASSERT_NE(refused, nullptr) << error::to_string(result.error());
    EXPECT_NE(refused->text.find("doit tenir dans la page (200 × 100 pt) et mesurer au moins 3 pt"), std::string::npos)
        << refused->text;
    EXPECT_FALSE(doc.modified);
    EXPECT_EQ(doc.edit_counter, 0U);
    EXPECT_TRUE(qpdf_crop_box(engine_bytes(doc)).empty());
}

constexpr float crop_nan = std::numeric_limits<float>::quiet_NaN();
constexpr float crop_inf = std::numeric_limits<float>::infinity();

INSTANTIATE_TEST_SUITE_P(
    Boxes,
    CropRefused,
    ::testing::Values(
        RefusedCase{"starts_left_of_the_page", {-0.02F, 0, 50, 50}},
        RefusedCase{"starts_above_the_page", {0, -1, 50, 50}},
        RefusedCase{"ends_past_the_right_edge", {0, 0, 200.02F, 50}},
        RefusedCase{"ends_past_the_bottom", {0, 0, 50, 101}},
        RefusedCase{"too_narrow", {10, 10, 12.9F, 50}},
        RefusedCase{"too_low", {10, 10, 50, 12}},
        RefusedCase{"upside_down", {50, 50, 10, 10}},
        RefusedCase{"not_a_number", {crop_nan, 0, 50, 50}},
        RefusedCase{"infinite", {0, 0, crop_inf, 50}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CropPage, TheMessageGivesTheBoxAndThePage) {
    OpenDocument doc = handle_over(one_page_pdf("", "[0 0 200 100]"));
    auto result = crop_page(doc, 0, PageBox{5, 6, 7, 50});
    ASSERT_FALSE(result);
    EXPECT_EQ(
        error::to_string(result.error()),
        "paramètre invalide : la zone de recadrage (5 ; 6, 2 × 44 pt) doit tenir dans la page "
        "(200 × 100 pt) et mesurer au moins 3 pt de côté");
}

TEST(CropPage, CropsOnlyThePageWhenTheBoxIsInherited) {
    quorvane::testing::PdfBuilder b;
    b.add(1, "<< /Type /Catalog /Pages 2 0 R >>");
    b.add(2, "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 /MediaBox [0 0 300 300] /CropBox [0 0 300 300] >>");
    b.add(3, "<< /Type /Page /Parent 2 0 R >>");
    b.add(4, "<< /Type /Page /Parent 2 0 R >>");
    OpenDocument doc = handle_over(b.build("<< /Root 1 0 R >>"));
    ASSERT_TRUE(crop_page(doc, 1, PageBox{0, 0, 100, 100}));
    auto first = engine::page_size_points(doc, 0);
    auto second = engine::page_size_points(doc, 1);
    ASSERT_TRUE(first && second);
    EXPECT_FLOAT_EQ(first->width, 300);
    EXPECT_FLOAT_EQ(second->width, 100);
    EXPECT_EQ(qpdf_view(engine_bytes(doc)).problems, "");
}

// A red square in the top-left 50 × 50 points of a 200 × 100 page.
const std::string red_corner = "1 0 0 rg 0 50 50 50 re f";

TEST(CropPage, TheRenderedPageShowsOnlyTheKeptPart) {
    OpenDocument doc = handle_over(one_page_pdf(red_corner, "[0 0 200 100]"));
    ASSERT_TRUE(crop_page(doc, 0, PageBox{5, 5, 45, 45}));
    auto image = engine::render_page_bitmap(doc, 0, 40);
    ASSERT_TRUE(image) << error::to_string(image.error());
    ASSERT_EQ(image->width, 40U);
    ASSERT_EQ(image->height, 40U);
    std::size_t red = 0;
    for (std::size_t i = 0; i + 3 < image->pixels.size(); i += 4) {
        red += image->pixels[i] > 200 && image->pixels[i + 1] < 60 && image->pixels[i + 2] < 60;
    }
    EXPECT_EQ(red, 40U * 40U);
}

TEST(ResetCrop, GivesBackTheWholePage) {
    OpenDocument doc = handle_over(one_page_pdf(red_corner, "[0 0 200 100]", "/CropBox [0 50 50 100]"));
    ASSERT_TRUE(reset_page_crop(doc, 0));
    EXPECT_TRUE(doc.modified);
    auto crop = page_crop_box(doc, 0);
    ASSERT_TRUE(crop);
    EXPECT_FALSE(crop->has_value());
    auto size = engine::page_size_points(doc, 0);
    ASSERT_TRUE(size);
    EXPECT_FLOAT_EQ(size->width, 200);
    EXPECT_EQ(qpdf_crop_box(engine_bytes(doc)), (std::vector<double>{0, 0, 200, 100}));
}

TEST(ResetCrop, AnUncroppedPageIsNotWritten) {
    for (const char* extra : {"", "/CropBox [0 0 200.004 100]"}) {
        OpenDocument doc = handle_over(one_page_pdf("", "[0 0 200 100]", extra));
        ASSERT_TRUE(reset_page_crop(doc, 0));
        EXPECT_FALSE(doc.modified) << extra;
        EXPECT_EQ(doc.edit_counter, 0U) << extra;
    }
}

} // namespace
} // namespace quorvane::core::document::page_caches
