// Page-tree changes: moving, inserting, deleting, rotating and importing
// pages. Pages are told apart by their widths (100, 200, 300, …).
#include "core/tests/support/pdf_builder.hpp"
#include "platform/pdfium/tests/pdfium_api.hpp"
#include "tests/support/qpdf_peer.hpp"

#include <gtest/gtest.h>

namespace quorvane::platform::pdfium::testing {
namespace {

using quorvane::testing::PdfBuilder;
using quorvane::testing::qpdf_encrypt;
using quorvane::testing::qpdf_page_count;
using quorvane::testing::qpdf_problems;
using quorvane::testing::QpdfCipher;

// `count` pages of width 100 × (i + 1) and height 50, each with content.
std::string numbered_pages(int count, int first_width = 100) {
    PdfBuilder b;
    b.add(1, "<< /Type /Catalog /Pages 2 0 R >>");
    std::string kids;
    for (int i = 0; i < count; ++i) {
        const int page = 3 + 2 * i;
        kids += std::to_string(page) + " 0 R ";
        b.add(
            page,
            "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + std::to_string(first_width * (i + 1)) +
                " 50] /Contents " + std::to_string(page + 1) + " 0 R /Resources << >> >>");
        b.add_stream(page + 1, "<< >>", "0 0 1 rg 0 0 10 10 re f");
    }
    b.add(2, "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(count) + " >>");
    return b.build("<< /Root 1 0 R >>");
}

struct MoveCase {
    const char* name;
    std::vector<int> indices;
    int dest;
    std::vector<int> expected; // empty: refused, document unchanged
};

void PrintTo(const MoveCase& c, std::ostream* os) {
    *os << c.name;
}

class MovePages : public ::testing::TestWithParam<MoveCase> {};

TEST_P(MovePages, ListedPagesStartAtTheDestinationInTheGivenOrder) {
    const MoveCase& c = GetParam();
    Document doc(numbered_pages(4));
    ASSERT_NE(doc.get(), nullptr);
    const FPDF_BOOL ok = api().FPDF_MovePages(
        doc.get(), c.indices.data(), static_cast<unsigned long>(c.indices.size()), c.dest);
    if (c.expected.empty()) {
        EXPECT_FALSE(ok);
        EXPECT_EQ(page_widths(doc.get()), (std::vector<int>{100, 200, 300, 400}));
        return;
    }
    ASSERT_TRUE(ok);
    EXPECT_EQ(page_widths(doc.get()), c.expected);
    const std::optional<std::string> saved = save(doc.get(), 0);
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(qpdf_problems(*saved), "");
    Document reopened(*saved);
    EXPECT_EQ(page_widths(reopened.get()), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Moves,
    MovePages,
    ::testing::Values(
        MoveCase{"two_reversed_to_one", {3, 2}, 1, {100, 400, 300, 200}},
        MoveCase{"first_to_end", {0}, 3, {200, 300, 400, 100}},
        MoveCase{"last_to_front", {3}, 0, {400, 100, 200, 300}},
        MoveCase{"already_in_place", {1, 2}, 1, {100, 200, 300, 400}},
        MoveCase{"all_reversed", {3, 2, 1, 0}, 0, {400, 300, 200, 100}},
        MoveCase{"destination_past_room", {0}, 4, {}},
        MoveCase{"destination_negative", {0}, -1, {}},
        MoveCase{"index_out_of_range", {4}, 0, {}},
        MoveCase{"negative_index", {-1}, 0, {}},
        MoveCase{"duplicate_index", {1, 1}, 0, {}},
        MoveCase{"empty_list", {}, 0, {}}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(MovePages, InheritedAttributesStayWithThePage) {
    // Two intermediate nodes with different inherited boxes and rotation.
    PdfBuilder b;
    b.add(1, "<< /Type /Catalog /Pages 2 0 R >>");
    b.add(2, "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 3 >>");
    b.add(
        3,
        "<< /Type /Pages /Parent 2 0 R /Kids [5 0 R 6 0 R] /Count 2 "
        "/MediaBox [0 0 100 50] /Rotate 90 >>");
    b.add(4, "<< /Type /Pages /Parent 2 0 R /Kids [7 0 R] /Count 1 /MediaBox [0 0 300 50] >>");
    b.add(5, "<< /Type /Page /Parent 3 0 R >>");
    b.add(6, "<< /Type /Page /Parent 3 0 R /MediaBox [0 0 200 50] >>");
    b.add(7, "<< /Type /Page /Parent 4 0 R >>");
    Document doc(b.build("<< /Root 1 0 R >>"));
    ASSERT_NE(doc.get(), nullptr);
    const int order[] = {0};
    ASSERT_TRUE(api().FPDF_MovePages(doc.get(), order, 1, 2));
    // Page 0 (100 × 50, turned a quarter) now sits last, under the other node.
    Page moved(doc.get(), 2);
    ASSERT_NE(moved.get(), nullptr);
    EXPECT_EQ(api().FPDFPage_GetRotation(moved.get()), 1);
    EXPECT_FLOAT_EQ(api().FPDF_GetPageWidthF(moved.get()), 50);
    EXPECT_FLOAT_EQ(api().FPDF_GetPageHeightF(moved.get()), 100);
    Page stayed(doc.get(), 1);
    EXPECT_EQ(api().FPDFPage_GetRotation(stayed.get()), 0);
    EXPECT_FLOAT_EQ(api().FPDF_GetPageWidthF(stayed.get()), 300);
}

TEST(MovePages, OpenPageHandlesFollowTheirPage) {
    Document doc(numbered_pages(3));
    Page first(doc.get(), 0);
    ASSERT_NE(first.get(), nullptr);
    const int order[] = {0};
    ASSERT_TRUE(api().FPDF_MovePages(doc.get(), order, 1, 2));
    EXPECT_FLOAT_EQ(api().FPDF_GetPageWidthF(first.get()), 100);
    api().FPDFPage_SetRotation(first.get(), 2);
    Page last(doc.get(), 2);
    EXPECT_EQ(api().FPDFPage_GetRotation(last.get()), 2);
}

// ---- rotation -----------------------------------------------------------------

TEST(SetRotation, StoresQuarterTurnsFromTheLowBits) {
    const std::pair<int, int> cases[] = {{0, 0}, {1, 1}, {3, 3}, {4, 0}, {-1, 3}, {6, 2}};
    for (const auto& [given, stored] : cases) {
        SCOPED_TRACE(given);
        Document doc(numbered_pages(1));
        Page page(doc.get(), 0);
        api().FPDFPage_SetRotation(page.get(), given);
        EXPECT_EQ(api().FPDFPage_GetRotation(page.get()), stored);
    }
}

// ---- new and deleted pages ----------------------------------------------------

TEST(NewPage, IsBlankWithTheGivenSizeAtTheIndex) {
    const struct {
        int index;
        std::vector<int> expected;
    } cases[] = {
        {0, {555, 100, 200}},
        {1, {100, 555, 200}},
        {2, {100, 200, 555}},
        {9, {100, 200, 555}},
        {-4, {555, 100, 200}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        Document doc(numbered_pages(2));
        FPDF_PAGE page = api().FPDFPage_New(doc.get(), c.index, 555, 777);
        ASSERT_NE(page, nullptr);
        EXPECT_FLOAT_EQ(api().FPDF_GetPageHeightF(page), 777);
        EXPECT_EQ(api().FPDFPage_GetRotation(page), 0);
        api().FPDF_ClosePage(page);
        EXPECT_EQ(page_widths(doc.get()), c.expected);
        const std::optional<std::string> saved = save(doc.get(), 0);
        ASSERT_TRUE(saved.has_value());
        EXPECT_EQ(qpdf_problems(*saved), "");
        EXPECT_EQ(qpdf_page_count(*saved), 3);
    }
}

TEST(NewPage, RendersWhite) {
    Document doc = Document::adopt(api().FPDF_CreateNewDocument());
    FPDF_PAGE page = api().FPDFPage_New(doc.get(), 0, 20, 10);
    ASSERT_NE(page, nullptr);
    std::vector<std::uint8_t> pixels(20 * 10 * 4, 0xFF);
    Bitmap bmp(api().FPDFBitmap_CreateEx(20, 10, FPDFBitmap_BGRA, pixels.data(), 80));
    api().FPDF_RenderPageBitmap(bmp.get(), page, 0, 0, 20, 10, 0, 0x11);
    EXPECT_EQ(pixels, std::vector<std::uint8_t>(20 * 10 * 4, 0xFF));
    api().FPDF_ClosePage(page);
}

TEST(NewPage, RefusesSizesThatAreNotPositive) {
    Document doc(numbered_pages(1));
    EXPECT_EQ(api().FPDFPage_New(doc.get(), 0, 0, 100), nullptr);
    EXPECT_EQ(api().FPDFPage_New(doc.get(), 0, 100, -5), nullptr);
    EXPECT_EQ(api().FPDF_GetPageCount(doc.get()), 1);
}

TEST(DeletePage, RemovesOnlyAValidIndex) {
    Document doc(numbered_pages(4));
    api().FPDFPage_Delete(doc.get(), 3);
    api().FPDFPage_Delete(doc.get(), 1);
    EXPECT_EQ(page_widths(doc.get()), (std::vector<int>{100, 300}));
    api().FPDFPage_Delete(doc.get(), 2);
    api().FPDFPage_Delete(doc.get(), -1);
    EXPECT_EQ(page_widths(doc.get()), (std::vector<int>{100, 300}));
    const std::optional<std::string> saved = save(doc.get(), FPDF_INCREMENTAL);
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(qpdf_problems(*saved), "");
    EXPECT_EQ(qpdf_page_count(*saved), 2);
}

// ---- importing ------------------------------------------------------------------

TEST(ImportPages, CopiesTheListedPagesAtTheIndex) {
    Document dest(numbered_pages(2));
    Document src(numbered_pages(3, 1000));
    const int all[] = {0, 1, 2};
    ASSERT_TRUE(api().FPDF_ImportPagesByIndex(dest.get(), src.get(), all, 3, 1));
    EXPECT_EQ(page_widths(dest.get()), (std::vector<int>{100, 1000, 2000, 3000, 200}));
    EXPECT_EQ(api().FPDF_GetPageCount(src.get()), 3) << "the source is not changed";

    const int some[] = {2, 0};
    ASSERT_TRUE(api().FPDF_ImportPagesByIndex(dest.get(), src.get(), some, 2, 5));
    EXPECT_EQ(page_widths(dest.get()), (std::vector<int>{100, 1000, 2000, 3000, 200, 3000, 1000}));
    const std::optional<std::string> saved = save(dest.get(), 0);
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(qpdf_problems(*saved), "");
}

TEST(ImportPages, NullListMeansEveryPage) {
    Document dest(numbered_pages(1));
    Document src(numbered_pages(2, 1000));
    ASSERT_TRUE(api().FPDF_ImportPagesByIndex(dest.get(), src.get(), nullptr, 0, 0));
    EXPECT_EQ(page_widths(dest.get()), (std::vector<int>{1000, 2000, 100}));
}

TEST(ImportPages, AnInvalidIndexImportsNothing) {
    Document dest(numbered_pages(2));
    Document src(numbered_pages(2, 1000));
    const int bad[] = {0, 2};
    EXPECT_FALSE(api().FPDF_ImportPagesByIndex(dest.get(), src.get(), bad, 2, 0));
    EXPECT_EQ(page_widths(dest.get()), (std::vector<int>{100, 200}));
    EXPECT_FALSE(api().FPDF_ImportPagesByIndex(dest.get(), dest.get(), nullptr, 0, 0));
    EXPECT_FALSE(api().FPDF_ImportPagesByIndex(dest.get(), nullptr, nullptr, 0, 0));
}

TEST(ImportPages, FromAnEncryptedSourceTheContentArrivesReadable) {
    Document dest(numbered_pages(1));
    Document src(qpdf_encrypt(numbered_pages(1, 20), "u", "o", {}, QpdfCipher::Aes256), "u");
    ASSERT_NE(src.get(), nullptr);
    ASSERT_TRUE(api().FPDF_ImportPagesByIndex(dest.get(), src.get(), nullptr, 0, 1));
    const std::optional<std::string> saved = save(dest.get(), 0);
    ASSERT_TRUE(saved.has_value());
    Document reopened(*saved);
    ASSERT_NE(reopened.get(), nullptr) << "the result is not encrypted";
    Page page(reopened.get(), 1);
    ASSERT_NE(page.get(), nullptr);
    // The imported page's content draws a blue 10 × 10 square at its origin.
    std::vector<std::uint8_t> pixels(20 * 50 * 4, 0xFF);
    Bitmap bmp(api().FPDFBitmap_CreateEx(20, 50, FPDFBitmap_BGRA, pixels.data(), 80));
    api().FPDF_RenderPageBitmap(bmp.get(), page.get(), 0, 0, 20, 50, 0, 0x10);
    const std::uint8_t* p = &pixels[(45 * 20 + 5) * 4]; // device (5, 45)
    EXPECT_EQ(p[0], 0);
    EXPECT_EQ(p[1], 0);
    EXPECT_EQ(p[2], 255);
}

} // namespace
} // namespace quorvane::platform::pdfium::testing
