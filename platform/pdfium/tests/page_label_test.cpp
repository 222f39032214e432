// Page labels read from the catalog's /PageLabels number tree.
#include "core/tests/support/pdf_builder.hpp"
#include "platform/pdfium/tests/pdfium_api.hpp"

#include <gtest/gtest.h>

namespace quorvane::platform::pdfium::testing {
namespace {

using quorvane::testing::PdfBuilder;

// A document of `pages` pages whose catalog carries `labels` (may be empty).
std::string labelled(int pages, const std::string& labels, const std::string& extra_objects = "") {
    PdfBuilder b;
    b.add(
        1,
        "<< /Type /Catalog /Pages 2 0 R " + (labels.empty() ? "" : "/PageLabels " + labels) +
            " >>");
    std::string kids;
    for (int i = 0; i < pages; ++i) {
        kids += std::to_string(10 + i) + " 0 R ";
        b.add(10 + i, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 10 10] >>");
    }
    b.add(2, "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pages) + " >>");
    if (!extra_objects.empty()) {
        b.add(3, extra_objects);
    }
    return b.build("<< /Root 1 0 R >>");
}

std::string label(FPDF_DOCUMENT doc, int page) {
    const unsigned long n = api().FPDF_GetPageLabel(doc, page, nullptr, 0);
    if (n == 0) {
        return "<none>";
    }
    std::vector<std::uint8_t> buf(n, 0xEE);
    EXPECT_EQ(api().FPDF_GetPageLabel(doc, page, buf.data(), n), n);
    EXPECT_EQ(buf[n - 1], 0);
    EXPECT_EQ(buf[n - 2], 0) << "ends with a zero code unit";
    return utf16le_to_utf8(buf);
}

struct LabelCase {
    const char* name;
    int pages;
    std::string labels;
    std::string extra;
    std::vector<std::string> expected;
};

void PrintTo(const LabelCase& c, std::ostream* os) {
    *os << c.name;
}

class PageLabels : public ::testing::TestWithParam<LabelCase> {};

TEST_P(PageLabels, EveryPageGetsItsLabel) {
    const LabelCase& c = GetParam();
    Document doc(labelled(c.pages, c.labels, c.extra));
    ASSERT_NE(doc.get(), nullptr);
    for (int i = 0; i < c.pages; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(label(doc.get(), i), c.expected[static_cast<std::size_t>(i)]);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Trees,
    PageLabels,
    ::testing::Values(
        LabelCase{
            "styles",
            7,
            "<< /Nums [0 << /S /r >> 2 << /S /D >> 4 << /P (A-) /S /A /St 26 >> "
            "6 << /P (Annexe) >>] >>",
            "",
            {"i", "ii", "1", "2", "A-Z", "A-AA", "Annexe"}},
        LabelCase{
            "roman_upper_and_start",
            3,
            "<< /Nums [0 << /S /R /St 1998 >>] >>",
            "",
            {"MCMXCVIII", "MCMXCIX", "MM"}},
        LabelCase{
            "lower_letters_wrap", 3, "<< /Nums [0 << /S /a /St 25 >>] >>", "", {"y", "z", "aa"}},
        LabelCase{
            "pages_before_the_first_range",
            3,
            "<< /Nums [1 << /S /D /St 10 >>] >>",
            "",
            {"1", "10", "11"}},
        LabelCase{
            "kids_with_limits",
            4,
            "<< /Kids [3 0 R] >>",
            "<< /Limits [0 2] /Nums [0 << /P (p) /S /D >> 2 << /S /r >>] >>",
            {"p1", "p2", "i", "ii"}},
        LabelCase{
            "unicode_prefix",
            1,
            "<< /Nums [0 << /P <FEFF00E9> /S /D >>] >>",
            "",
            {"\xC3\xA9"
             "1"}},
        LabelCase{
            "cyclic_kids",
            2,
            "<< /Kids [3 0 R] >>",
            "<< /Kids [3 0 R] /Nums [0 << /S /D /St 5 >>] >>",
            {"5", "6"}}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(PageLabels, NoneWithoutATreeOrOutsideTheDocument) {
    Document plain(labelled(2, ""));
    EXPECT_EQ(api().FPDF_GetPageLabel(plain.get(), 0, nullptr, 0), 0u);
    Document with(labelled(2, "<< /Nums [0 << /S /D >>] >>"));
    EXPECT_EQ(api().FPDF_GetPageLabel(with.get(), 2, nullptr, 0), 0u);
    EXPECT_EQ(api().FPDF_GetPageLabel(with.get(), -1, nullptr, 0), 0u);
    EXPECT_EQ(api().FPDF_GetPageLabel(nullptr, 0, nullptr, 0), 0u);
}

TEST(PageLabels, ShortBufferIsLeftUntouched) {
    Document doc(labelled(1, "<< /Nums [0 << /P (Cover) >>] >>"));
    EXPECT_EQ(api().FPDF_GetPageLabel(doc.get(), 0, nullptr, 0), 12u);
    std::vector<std::uint8_t> buf(11, 0xEE);
    EXPECT_EQ(api().FPDF_GetPageLabel(doc.get(), 0, buf.data(), buf.size()), 12u);
    EXPECT_EQ(buf, std::vector<std::uint8_t>(11, 0xEE));
}

} // namespace
} // namespace quorvane::platform::pdfium::testing
