#include "core/src/engine/page_queries.hpp"

#include "core/src/document/open.hpp"
#include "core/src/engine/engine_lock.hpp"
#include "core/src/forms/form_caches.hpp"
#include "core/src/page_tone/page_tone.hpp"
#include "core/src/pdf/parser.hpp"
#include "core/src/pdf/writer_compact.hpp"
#include "core/tests/document/document_test_support.hpp"
#include "core/tests/engine/log_capture.hpp"
#include "core/tests/support/pdf_builder.hpp"

#include <gtest/gtest.h>

#include <array>
#include <latch>
#include <string>
#include <thread>
#include <vector>

namespace quorvane::core::engine {
namespace {

using quorvane::testing::PdfBuilder;

document::OpenDocument
open(const std::string& bytes, std::optional<std::string> password = std::nullopt) {
    auto opened = document::open_document_with_engine(
        quorvane::testing::test_engine(), quorvane::testing::to_bytes(bytes), password);
    if (!opened) {
        ADD_FAILURE() << error::to_string(opened.error());
        std::abort();
    }
    return std::move(*opened);
}

using Rgba = std::array<std::uint8_t, 4>;

Rgba pixel(const RenderedRegion& image, std::uint32_t x, std::uint32_t y) {
    const std::size_t at = (std::size_t{y} * image.width + x) * 4;
    return {image.pixels[at], image.pixels[at + 1], image.pixels[at + 2], image.pixels[at + 3]};
}

constexpr Rgba red{255, 0, 0, 255};
constexpr Rgba white{255, 255, 255, 255};

// A 200 × 100 page with a red rectangle over x 50..150, y 25..75 (points).
std::string red_box_pdf(std::string_view page_extra = "") {
    return quorvane::testing::one_page_pdf(
        "1 0 0 rg 50 25 100 50 re f", "[0 0 200 100]", page_extra);
}

std::string page_with(std::string_view page_entries) {
    PdfBuilder b;
    b.add(1, "<< /Type /Catalog /Pages 2 0 R >>");
    b.add(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    b.add(
        3,
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] " + std::string(page_entries) +
            " >>");
    return b.build("<< /Root 1 0 R >>");
}

class PageQueries : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(quorvane::testing::test_engine().bindings); }
};

TEST_F(PageQueries, CountsPages) {
    EXPECT_EQ(document_page_count(open(quorvane::testing::many_pages_pdf(5))), 5U);
    PdfBuilder b;
    b.add(1, "<< /Type /Catalog /Pages 2 0 R >>");
    b.add(2, "<< /Type /Pages /Kids [] /Count 0 >>");
    EXPECT_EQ(document_page_count(open(b.build("<< /Root 1 0 R >>"))), 0U);
}

TEST_F(PageQueries, PageOutOfRangeNamesTheZeroBasedIndex) {
    const document::OpenDocument doc = open(quorvane::testing::many_pages_pdf(3));
    auto size = page_size_points(doc, 3);
    ASSERT_FALSE(size);
    const auto* range = size.error().get_if<error::PageOutOfRange>();
    ASSERT_NE(range, nullptr);
    EXPECT_EQ(range->page, 3U);
    EXPECT_EQ(range->page_count, 3U);
    EXPECT_EQ(error::to_string(size.error()), "page 3 inexistante (le document compte 3 pages)");
    EXPECT_TRUE(page_size_points(doc, 2));
}

TEST_F(PageQueries, UserUnitScalesThePageSize) {
    const struct {
        std::string_view name;
        std::string_view entries;
        PageSize expected;
    } cases[] = {
        {"two", "/UserUnit 2", {1224, 1584}},
        {"real", "/UserUnit 0.5", {306, 396}},
        {"zero", "/UserUnit 0", {612, 792}},
        {"negative", "/UserUnit -1", {612, 792}},
        {"name", "/UserUnit /Two", {612, 792}},
        {"absent", "", {612, 792}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const document::OpenDocument doc = open(page_with(c.entries));
        auto size = page_size_points(doc, 0);
        ASSERT_TRUE(size) << error::to_string(size.error());
        EXPECT_EQ(*size, c.expected);
    }
}

TEST_F(PageQueries, UserUnitThroughAReferenceIsFollowed) {
    PdfBuilder b;
    b.add(1, "<< /Type /Catalog /Pages 2 0 R >>");
    b.add(2, "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 >>");
    b.add(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 50] /UserUnit 5 0 R >>");
    b.add(4, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 50] >>");
    b.add(5, "3");
    const document::OpenDocument doc = open(b.build("<< /Root 1 0 R >>"));
    EXPECT_EQ(page_size_points(doc, 0).value(), (PageSize{300, 150}));
    EXPECT_EQ(page_size_points(doc, 1).value(), (PageSize{100, 50}));
    EXPECT_EQ(doc.page_user_units->get(), (std::vector<float>{3.0F, 1.0F}));
}

TEST_F(PageQueries, UserUnitTableIsNotBuiltWithoutTheNames) {
    const document::OpenDocument doc = open(quorvane::testing::many_pages_pdf(2));
    ASSERT_FALSE(doc.may_use_user_unit);
    ASSERT_TRUE(page_size_points(doc, 0));
    EXPECT_FALSE(doc.page_user_units->is_set());
}

TEST_F(PageQueries, ObjectStreamWithoutUserUnitGivesOnes) {
    // The file names /ObjStm, so the table is computed; the engine's copy
    // holds no /UserUnit, so every page counts 1.
    PdfBuilder b;
    b.add(1, "<< /Type /Catalog /Pages 2 0 R >>");
    b.add(2, "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 >>");
    b.add(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 50] >>");
    b.add(4, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 50] >>");
    b.add(5, "<< /Note /ObjStm >>");
    const document::OpenDocument doc = open(b.build("<< /Root 1 0 R >>"));
    ASSERT_TRUE(doc.may_use_user_unit);
    EXPECT_EQ(page_size_points(doc, 1).value(), (PageSize{100, 50}));
    EXPECT_EQ(doc.page_user_units->get(), (std::vector<float>{1.0F, 1.0F}));
}

TEST_F(PageQueries, UserUnitInACompressedObjectStreamOfAnUnchangedFileCounts) {
    // An unchanged document is read from the bytes the engine loaded. Here the
    // page dictionaries sit in Flate-compressed object streams, so the file
    // shows "/ObjStm" but never "/UserUnit": the table must still be read.
    PdfBuilder b;
    b.add(1, "<< /Type /Catalog /Pages 2 0 R >>");
    b.add(2, "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 >>");
    b.add(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 50] /UserUnit 2 >>");
    b.add(4, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 50] >>");
    auto parsed = pdf::parse_document(quorvane::testing::to_bytes(b.build("<< /Root 1 0 R >>")));
    ASSERT_TRUE(parsed);
    auto compact = pdf::write_compact_document(std::move(*parsed), nullptr);
    ASSERT_TRUE(compact);
    const std::string bytes(compact->begin(), compact->end());
    ASSERT_EQ(bytes.find("/UserUnit"), std::string::npos);
    ASSERT_NE(bytes.find("/ObjStm"), std::string::npos);

    const document::OpenDocument doc = open(bytes);
    ASSERT_FALSE(doc.modified);
    ASSERT_EQ(doc.edit_counter, 0U);
    EXPECT_EQ(page_size_points(doc, 0).value(), (PageSize{200, 100}));
    EXPECT_EQ(page_size_points(doc, 1).value(), (PageSize{100, 50}));
    EXPECT_EQ(doc.page_user_units->get(), (std::vector<float>{2.0F, 1.0F}));
}

TEST_F(PageQueries, UserUnitsFromTreeFillsEveryPosition) {
    pdf::Document doc;
    pdf::Dictionary page;
    page.set("UserUnit", 2.5F);
    doc.set_object({3, 0}, page);
    pdf::Dictionary infinite;
    infinite.set("UserUnit", std::numeric_limits<float>::infinity());
    doc.set_object({4, 0}, infinite);
    const std::vector<std::optional<pdf::ObjectId>> pages{
        pdf::ObjectId{3, 0}, std::nullopt, pdf::ObjectId{4, 0}};
    EXPECT_EQ(page_user_units_from_tree(pages, doc, 5), (std::vector<float>{2.5F, 1, 1, 1, 1}));
    EXPECT_EQ(page_user_units_from_tree(pages, doc, 1), (std::vector<float>{2.5F}));
}

TEST_F(PageQueries, RendersTheRedBoxAtItsPixels) {
    const document::OpenDocument doc = open(red_box_pdf());
    auto image = render_page_bitmap(doc, 0, 400);
    ASSERT_TRUE(image) << error::to_string(image.error());
    ASSERT_EQ(image->width, 400U);
    ASSERT_EQ(image->height, 200U);
    ASSERT_EQ(image->pixels.size(), 400U * 200U * 4U);
    // The box covers x 100..300 and, from the top, y 50..150.
    EXPECT_EQ(pixel(*image, 200, 100), red);
    EXPECT_EQ(pixel(*image, 101, 51), red);
    EXPECT_EQ(pixel(*image, 298, 148), red);
    EXPECT_EQ(pixel(*image, 98, 100), white);
    EXPECT_EQ(pixel(*image, 302, 100), white);
    EXPECT_EQ(pixel(*image, 200, 48), white);
    EXPECT_EQ(pixel(*image, 200, 152), white);
    EXPECT_EQ(pixel(*image, 0, 0), white);
}

TEST_F(PageQueries, RotatedPageIsRenderedTurned) {
    const document::OpenDocument doc = open(red_box_pdf("/Rotate 90"));
    EXPECT_EQ(page_size_points(doc, 0).value(), (PageSize{100, 200}));
    auto image = render_page_bitmap(doc, 0, 100);
    ASSERT_TRUE(image) << error::to_string(image.error());
    ASSERT_EQ(image->height, 200U);
    // Turned a quarter clockwise: page point (x, y) lands at (y, x).
    EXPECT_EQ(pixel(*image, 50, 100), red);
    EXPECT_EQ(pixel(*image, 50, 20), white);
    EXPECT_EQ(pixel(*image, 50, 180), white);
    EXPECT_EQ(pixel(*image, 90, 100), white);
    EXPECT_EQ(pixel(*image, 10, 100), white);
}

TEST_F(PageQueries, CropBoxLimitsTheImage) {
    const document::OpenDocument doc = open(red_box_pdf("/CropBox [100 0 200 100]"));
    EXPECT_EQ(page_size_points(doc, 0).value(), (PageSize{100, 100}));
    auto image = render_page_bitmap(doc, 0, 100);
    ASSERT_TRUE(image) << error::to_string(image.error());
    ASSERT_EQ(image->height, 100U);
    EXPECT_EQ(pixel(*image, 25, 50), red);   // page x 125
    EXPECT_EQ(pixel(*image, 75, 50), white); // page x 175
}

TEST_F(PageQueries, RenderingChecksThePageIndex) {
    const document::OpenDocument doc = open(red_box_pdf());
    auto image = render_page_bitmap(doc, 1, 100);
    ASSERT_FALSE(image);
    EXPECT_EQ(error::to_string(image.error()), "page 1 inexistante (le document compte 1 pages)");
}

TEST_F(PageQueries, WidthZeroCountsAsOne) {
    const document::OpenDocument doc = open(red_box_pdf());
    auto image = render_page_bitmap(doc, 0, 0);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width, 1U);
    EXPECT_EQ(image->height, 1U); // round(100 × 1 / 200) is 1 at least
}

// A text widget whose normal appearance is a green square.
std::string form_pdf(std::string_view extra_fields, std::string_view extra_objects_kids) {
    PdfBuilder b;
    b.add(
        1,
        "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [5 0 R " + std::string(extra_fields) +
            "] >> >>");
    b.add(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    b.add(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 100] /Annots [5 0 R] >>");
    b.add(
        5,
        "<< /FT /Tx /T (name) /Type /Annot /Subtype /Widget /Rect [0 0 100 100] /P 3 0 R "
        "/AP << /N 6 0 R >> >>");
    b.add_stream(
        6, "<< /Type /XObject /Subtype /Form /BBox [0 0 100 100] >>", "0 1 0 rg 0 0 100 100 re f");
    if (!extra_objects_kids.empty()) {
        std::string kids_a;
        std::string kids_b;
        for (int i = 0; i < 400; ++i) {
            kids_a += "8 0 R ";
            kids_b += "9 0 R ";
        }
        b.add(7, "<< /T (root) /Kids [" + kids_a + "] >>");
        b.add(8, "<< /T (a) /Kids [" + kids_b + "] >>");
        b.add(9, "<< /T (b) /FT /Tx >>");
    }
    return b.build("<< /Root 1 0 R >>");
}

TEST_F(PageQueries, FormLayerIsDrawnUnlessTheTreeIsTooCostly) {
    const Rgba green{0, 255, 0, 255};
    {
        const document::OpenDocument doc = open(form_pdf("", ""));
        auto image = render_page_bitmap(doc, 0, 200);
        ASSERT_TRUE(image);
        EXPECT_EQ(pixel(*image, 50, 50), green);
    }
    {
        const document::OpenDocument doc = open(form_pdf("7 0 R", "costly"));
        auto image = render_page_bitmap(doc, 0, 200);
        ASSERT_TRUE(image);
        EXPECT_EQ(pixel(*image, 50, 50), white);
        EXPECT_EQ(
            doc.form_layer_state->load(),
            static_cast<std::uint8_t>(forms::FormLayerState::NotDrawn));
    }
}

TEST_F(PageQueries, SeveralThreadsRenderAtOnce) {
    // Every thread renders the shared document and a document of its own;
    // the engine lock serialises them and every image matches the one
    // rendered alone.
    const document::OpenDocument shared = open(red_box_pdf());
    const RenderedRegion alone = render_page_bitmap(shared, 0, 300).value();
    constexpr int threads = 6;
    constexpr int rounds = 8;
    std::vector<document::OpenDocument> own;
    for (int t = 0; t < threads; ++t) {
        own.push_back(open(quorvane::testing::one_page_pdf(
            "0 0 1 rg 10 10 40 30 re f", "[0 0 200 100]", "/Rotate 180")));
    }
    const RenderedRegion turned = render_page_bitmap(own[0], 0, 300).value();
    std::latch start(threads);
    std::vector<int> mismatches(threads, 0);
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t) {
        workers.emplace_back([&, t] {
            start.arrive_and_wait();
            for (int r = 0; r < rounds; ++r) {
                auto a = render_page_bitmap(shared, 0, 300);
                auto b = render_page_bitmap(own[t], 0, 300);
                if (!a || a->pixels != alone.pixels) {
                    ++mismatches[t];
                }
                if (!b || b->pixels != turned.pixels) {
                    ++mismatches[t];
                }
                if (document_page_count(own[t]) != 1) {
                    ++mismatches[t];
                }
            }
        });
    }
    for (std::thread& w : workers) {
        w.join();
    }
    EXPECT_EQ(mismatches, std::vector<int>(threads, 0));
    EXPECT_EQ(engine_lock_depth(), 0U);
    EXPECT_NE(alone.pixels, turned.pixels);
}

} // namespace
} // namespace quorvane::core::engine
