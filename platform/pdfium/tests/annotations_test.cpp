// Reading a page's annotations: the /Annots entries and their subtypes.
#include "core/tests/support/pdf_builder.hpp"
#include "platform/pdfium/tests/pdfium_api.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quorvane::platform::pdfium::testing {
namespace {

using quorvane::testing::PdfBuilder;

// One page whose /Annots is `annots` (none when empty); objects 5.. are `objects`.
std::string annotated(const std::string& annots, const std::vector<std::string>& objects) {
    PdfBuilder b;
    b.add(1, "<< /Type /Catalog /Pages 2 0 R >>");
    b.add(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    b.add(
        3,
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 100] " +
            (annots.empty() ? "" : "/Annots " + annots) + " >>");
    for (std::size_t i = 0; i < objects.size(); ++i) {
        b.add(5 + static_cast<int>(i), objects[i]);
    }
    return b.build("<< /Root 1 0 R >>");
}

// The subtype of every entry, -1 for an entry without a handle.
std::vector<int> subtypes(FPDF_PAGE page) {
    std::vector<int> out;
    const int count = api().FPDFPage_GetAnnotCount(page);
    for (int i = 0; i < count; ++i) {
        FPDF_ANNOTATION annot = api().FPDFPage_GetAnnot(page, i);
        out.push_back(annot != nullptr ? api().FPDFAnnot_GetSubtype(annot) : -1);
        api().FPDFPage_CloseAnnot(annot);
    }
    return out;
}

TEST(Annotations, EveryEntryInOrderWithItsSubtype) {
    const Document doc(annotated(
        "[5 0 R 6 0 R 7 0 R 8 0 R 9 0 R 42]",
        {"<< /Type /Annot /Subtype /Link /Rect [0 0 1 1] >>",
         "<< /Type /Annot /Subtype /Widget /Rect [0 0 1 1] >>",
         "<< /Type /Annot /Subtype /Redact /Rect [0 0 1 1] >>",
         "<< /Type /Annot /Subtype /Whatever /Rect [0 0 1 1] >>",
         "<< /Type /Annot /Rect [0 0 1 1] >>"}));
    ASSERT_NE(doc.get(), nullptr);
    const Page page(doc.get(), 0);
    ASSERT_NE(page.get(), nullptr);
    EXPECT_EQ(
        subtypes(page.get()),
        (std::vector<int>{
            FPDF_ANNOT_LINK,
            FPDF_ANNOT_WIDGET,
            FPDF_ANNOT_REDACT,
            FPDF_ANNOT_UNKNOWN,
            FPDF_ANNOT_UNKNOWN,
            -1}));
    EXPECT_EQ(api().FPDFPage_GetAnnot(page.get(), 6), nullptr);
    EXPECT_EQ(api().FPDFPage_GetAnnot(page.get(), -1), nullptr);
}

TEST(Annotations, APageWithoutAnnotsHasNone) {
    const Document doc(annotated("", {}));
    const Page page(doc.get(), 0);
    EXPECT_EQ(api().FPDFPage_GetAnnotCount(page.get()), 0);
    EXPECT_EQ(api().FPDFPage_GetAnnot(page.get(), 0), nullptr);
    EXPECT_EQ(api().FPDFPage_GetAnnotCount(nullptr), 0);
    EXPECT_EQ(api().FPDFAnnot_GetSubtype(nullptr), FPDF_ANNOT_UNKNOWN);
    api().FPDFPage_CloseAnnot(nullptr);
}

} // namespace
} // namespace quorvane::platform::pdfium::testing
