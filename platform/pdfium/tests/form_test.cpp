// Interactive-form queries: signature fields, the form type, the form-fill
// environment, and the annotations of a page with their subtypes.
#include "core/tests/support/pdf_builder.hpp"
#include "platform/pdfium/tests/pdfium_api.hpp"

#include <gtest/gtest.h>

namespace quorvane::platform::pdfium::testing {
namespace {

using quorvane::testing::PdfBuilder;

// One page whose catalog is `catalog_extra`; objects 5.. are `objects`.
std::string with_form(
    const std::string& catalog_extra,
    const std::vector<std::string>& objects,
    const std::string& annots = "") {
    PdfBuilder b;
    b.add(1, "<< /Type /Catalog /Pages 2 0 R " + catalog_extra + " >>");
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

std::vector<unsigned long> signature_lengths(FPDF_DOCUMENT doc) {
    std::vector<unsigned long> out;
    const int count = api().FPDF_GetSignatureCount(doc);
    for (int i = 0; i < count; ++i) {
        FPDF_SIGNATURE sig = api().FPDF_GetSignatureObject(doc, i);
        out.push_back(sig != nullptr ? api().FPDFSignatureObj_GetContents(sig, nullptr, 0) : 999);
    }
    return out;
}

TEST(Signatures, CountsSignatureFieldsWithTheirContentLengths) {
    const std::string doc_bytes = with_form(
        "/AcroForm << /Fields [5 0 R 6 0 R 7 0 R] >>",
        {"<< /FT /Sig /T (signed) /V 8 0 R >>",
         "<< /FT /Tx /T (name) /V (x) >>",
         "<< /FT /Sig /T (empty) >>",
         "<< /Type /Sig /Contents <0102030405> >>"});
    Document doc(doc_bytes);
    ASSERT_NE(doc.get(), nullptr);
    EXPECT_EQ(signature_lengths(doc.get()), (std::vector<unsigned long>{5, 0}));

    FPDF_SIGNATURE sig = api().FPDF_GetSignatureObject(doc.get(), 0);
    std::vector<std::uint8_t> bytes(5);
    EXPECT_EQ(api().FPDFSignatureObj_GetContents(sig, bytes.data(), 5), 5u);
    EXPECT_EQ(bytes, (std::vector<std::uint8_t>{1, 2, 3, 4, 5}));
    std::vector<std::uint8_t> small(4, 0xEE);
    EXPECT_EQ(api().FPDFSignatureObj_GetContents(sig, small.data(), 4), 5u);
    EXPECT_EQ(small, std::vector<std::uint8_t>(4, 0xEE));
    EXPECT_EQ(api().FPDF_GetSignatureObject(doc.get(), 2), nullptr);
    EXPECT_EQ(api().FPDF_GetSignatureObject(doc.get(), -1), nullptr);
}

TEST(Signatures, NestedFieldsInheritTheirType) {
    const std::string doc_bytes = with_form(
        "/AcroForm << /Fields [5 0 R] >>",
        {"<< /FT /Sig /T (group) /Kids [6 0 R 7 0 R] >>",
         "<< /T (a) /Parent 5 0 R /V << /Contents <AABB> >> >>",
         "<< /T (b) /Parent 5 0 R /Kids [5 0 R] >>"}); // a cycle back to the root
    Document doc(doc_bytes);
    ASSERT_NE(doc.get(), nullptr);
    EXPECT_EQ(signature_lengths(doc.get()), (std::vector<unsigned long>{2}));
}

TEST(Signatures, NoFormNoSignature) {
    Document doc(with_form("", {}));
    EXPECT_EQ(api().FPDF_GetSignatureCount(doc.get()), 0);
    EXPECT_EQ(api().FPDF_GetSignatureObject(doc.get(), 0), nullptr);
    EXPECT_EQ(api().FPDF_GetSignatureCount(nullptr), -1);
}

TEST(FormType, FollowsTheAcroFormAndItsXfa) {
    const std::pair<std::string, int> cases[] = {
        {"", FORMTYPE_NONE},
        {"/AcroForm << /Fields [] >>", FORMTYPE_ACRO_FORM},
        {"/AcroForm << /Fields [] /XFA (xdp) >>", FORMTYPE_XFA_FOREGROUND},
        {"/AcroForm << /Fields [] /XFA (xdp) >> /NeedsRendering true", FORMTYPE_XFA_FULL},
    };
    for (const auto& [catalog, type] : cases) {
        SCOPED_TRACE(catalog);
        Document doc(with_form(catalog, {}));
        ASSERT_NE(doc.get(), nullptr);
        EXPECT_EQ(api().FPDF_GetFormType(doc.get()), type);
    }
}

TEST(FormEnvironment, NeedsAVersionOneToThreeBlock) {
    Document doc(with_form("/AcroForm << /Fields [] >>", {}));
    FPDF_FORMFILLINFO info{};
    EXPECT_EQ(api().FPDFDOC_InitFormFillEnvironment(doc.get(), &info), nullptr);
    EXPECT_EQ(api().FPDFDOC_InitFormFillEnvironment(doc.get(), nullptr), nullptr);
    info.version = 2;
    info.xfa_disabled = 1;
    FPDF_FORMHANDLE form = api().FPDFDOC_InitFormFillEnvironment(doc.get(), &info);
    EXPECT_NE(form, nullptr);
    api().FPDFDOC_ExitFormFillEnvironment(form);
    api().FPDFDOC_ExitFormFillEnvironment(nullptr);
}

TEST(FormEnvironment, BuildsFieldAppearancesWhenTheFileAsksForThem) {
    // A text field with a value but no appearance, and /NeedAppearances.
    const std::string original = with_form(
        "/AcroForm << /Fields [5 0 R] /NeedAppearances true /DA (/Helv 12 Tf 0 g) "
        "/DR << /Font << /Helv 6 0 R >> >> >>",
        {"<< /Type /Annot /Subtype /Widget /FT /Tx /T (name) /V (WWWW) /Rect [10 10 190 90] "
         "/P 3 0 R /DA (/Helv 40 Tf 0 g) >>",
         "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>"},
        "[5 0 R]");
    Document doc(original);
    ASSERT_NE(doc.get(), nullptr);
    FPDF_FORMFILLINFO info{};
    info.version = 2;
    FPDF_FORMHANDLE form = api().FPDFDOC_InitFormFillEnvironment(doc.get(), &info);
    ASSERT_NE(form, nullptr);

    const std::optional<std::string> saved = save(doc.get(), FPDF_INCREMENTAL);
    ASSERT_TRUE(saved.has_value());
    EXPECT_NE(saved->find("/AP", original.size()), std::string::npos)
        << "the field's appearance is part of the document now";

    // The field layer shows dark text where the value is.
    Page page(doc.get(), 0);
    std::vector<std::uint8_t> pixels(200 * 100 * 4, 0xFF);
    Bitmap bmp(api().FPDFBitmap_CreateEx(200, 100, FPDFBitmap_BGRA, pixels.data(), 800));
    api().FPDF_FFLDraw(form, bmp.get(), page.get(), 0, 0, 200, 100, 0, 0x11);
    int dark = 0;
    for (std::size_t i = 0; i < pixels.size(); i += 4) {
        dark += pixels[i] < 128 ? 1 : 0;
    }
    EXPECT_GT(dark, 100);
    api().FPDFDOC_ExitFormFillEnvironment(form);
}

TEST(FormEnvironment, LeavesButtonsAndSignaturesAlone) {
    // Only text and choice fields get new appearances: a check box keeps its
    // own, a signed field is never rewritten, so nothing changes here.
    const std::string original = with_form(
        "/AcroForm << /Fields [5 0 R 6 0 R] /NeedAppearances true >>",
        {"<< /Type /Annot /Subtype /Widget /FT /Btn /T (ok) /V /Yes /AS /Yes "
         "/Rect [10 10 30 30] /P 3 0 R /AP << /N << /Yes 7 0 R /Off 7 0 R >> >> >>",
         "<< /Type /Annot /Subtype /Widget /FT /Sig /T (sig) /Rect [40 10 90 30] /P 3 0 R "
         "/V << /Type /Sig /Contents <0102> /ByteRange [0 1 2 3] >> /AP << /N 7 0 R >> >>",
         "<< /Type /XObject /Subtype /Form /BBox [0 0 20 20] /Length 0 >>\nstream\n\nendstream"},
        "[5 0 R 6 0 R]");
    Document doc(original);
    ASSERT_NE(doc.get(), nullptr);
    FPDF_FORMFILLINFO info{};
    info.version = 2;
    FPDF_FORMHANDLE form = api().FPDFDOC_InitFormFillEnvironment(doc.get(), &info);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(save(doc.get(), FPDF_INCREMENTAL), original);
    api().FPDFDOC_ExitFormFillEnvironment(form);
}

// ---- annotations of a page -------------------------------------------------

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
    const Document doc(with_form(
        "",
        {"<< /Type /Annot /Subtype /Link /Rect [0 0 1 1] >>",
         "<< /Type /Annot /Subtype /Widget /Rect [0 0 1 1] >>",
         "<< /Type /Annot /Subtype /Redact /Rect [0 0 1 1] >>",
         "<< /Type /Annot /Subtype /Whatever /Rect [0 0 1 1] >>",
         "<< /Type /Annot /Rect [0 0 1 1] >>"},
        "[5 0 R 6 0 R 7 0 R 8 0 R 9 0 R 42]"));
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
    const Document doc(with_form("", {}));
    const Page page(doc.get(), 0);
    EXPECT_EQ(api().FPDFPage_GetAnnotCount(page.get()), 0);
    EXPECT_EQ(api().FPDFPage_GetAnnot(page.get(), 0), nullptr);
    EXPECT_EQ(api().FPDFPage_GetAnnotCount(nullptr), 0);
    EXPECT_EQ(api().FPDFAnnot_GetSubtype(nullptr), FPDF_ANNOT_UNKNOWN);
    api().FPDFPage_CloseAnnot(nullptr);
}

} // namespace
} // namespace quorvane::platform::pdfium::testing
