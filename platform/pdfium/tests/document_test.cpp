// Loading documents, refusals with their error codes, page geometry and the
// document-level queries, all through the dynamically loaded library.
#include "core/tests/support/pdf_builder.hpp"
#include "platform/pdfium/tests/pdfium_api.hpp"
#include "tests/support/qpdf_peer.hpp"

#include <dlfcn.h>
#include <gtest/gtest.h>

namespace quorvane::platform::pdfium::testing {
namespace {

using quorvane::testing::one_page_pdf;
using quorvane::testing::PdfBuilder;
using quorvane::testing::qpdf_encrypt;
using quorvane::testing::QpdfCipher;
using quorvane::testing::QpdfPermissions;

TEST(PdfiumLibrary, BindsEveryEntryPointAndHidesMuPdf) {
    // The engine's binding refuses a library that lacks one of its entry points.
    const Api& a = api();
    EXPECT_NE(a.FPDF_LoadMemDocument64, nullptr);
    EXPECT_NE(a.FPDFFont_GetGlyphWidth, nullptr);
    // MuPDF is linked in but must not leak into the program's namespace.
    void* library = dlopen(QUORVANE_PDFIUM_PATH, RTLD_NOW | RTLD_LOCAL | RTLD_NOLOAD);
    ASSERT_NE(library, nullptr) << "the library is already loaded";
    EXPECT_EQ(dlsym(library, "fz_new_context_imp"), nullptr);
    EXPECT_EQ(dlsym(library, "pdf_open_document"), nullptr);
    dlclose(library);
}

TEST(PdfiumLibrary, SecondOpenSharesTheSameLibrary) {
    // The program binds the library twice; both tables must reach one state.
    void* second = dlopen(QUORVANE_PDFIUM_PATH, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(dlsym(second, "FPDF_GetPageCount"), reinterpret_cast<void*>(api().FPDF_GetPageCount));
    dlclose(second);
}

struct GeometryCase {
    const char* name;
    std::string media_box;
    std::string page_extra;
    float width, height;
    int rotation;
    FS_RECTF box; // left, top, right, bottom in page space
};

void PrintTo(const GeometryCase& c, std::ostream* os) {
    *os << c.name;
}

class PageGeometry : public ::testing::TestWithParam<GeometryCase> {};

TEST_P(PageGeometry, SizeRotationAndBoxFollowTheBoxes) {
    const GeometryCase& c = GetParam();
    Document doc(one_page_pdf("", c.media_box, c.page_extra));
    ASSERT_NE(doc.get(), nullptr);
    ASSERT_EQ(api().FPDF_GetPageCount(doc.get()), 1);

    FS_SIZEF size{};
    ASSERT_TRUE(api().FPDF_GetPageSizeByIndexF(doc.get(), 0, &size));
    EXPECT_FLOAT_EQ(size.width, c.width);
    EXPECT_FLOAT_EQ(size.height, c.height);

    Page page(doc.get(), 0);
    ASSERT_NE(page.get(), nullptr);
    EXPECT_FLOAT_EQ(api().FPDF_GetPageWidthF(page.get()), c.width);
    EXPECT_FLOAT_EQ(api().FPDF_GetPageHeightF(page.get()), c.height);
    EXPECT_EQ(api().FPDFPage_GetRotation(page.get()), c.rotation);
    FS_RECTF box{};
    ASSERT_TRUE(api().FPDF_GetPageBoundingBox(page.get(), &box));
    EXPECT_FLOAT_EQ(box.left, c.box.left);
    EXPECT_FLOAT_EQ(box.top, c.box.top);
    EXPECT_FLOAT_EQ(box.right, c.box.right);
    EXPECT_FLOAT_EQ(box.bottom, c.box.bottom);
}

INSTANTIATE_TEST_SUITE_P(
    Boxes,
    PageGeometry,
    ::testing::Values(
        GeometryCase{"plain", "[0 0 200 100]", "", 200, 100, 0, {0, 100, 200, 0}},
        GeometryCase{"rotate90", "[0 0 200 100]", "/Rotate 90", 100, 200, 1, {0, 100, 200, 0}},
        GeometryCase{
            "rotate_minus90", "[0 0 200 100]", "/Rotate -90", 100, 200, 3, {0, 100, 200, 0}},
        GeometryCase{
            "rotate_not_quarter", "[0 0 200 100]", "/Rotate 100", 100, 200, 1, {0, 100, 200, 0}},
        GeometryCase{
            "cropped", "[0 0 200 100]", "/CropBox [10 20 110 70]", 100, 50, 0, {10, 70, 110, 20}},
        GeometryCase{
            "cropped_rotated",
            "[0 0 200 100]",
            "/CropBox [10 20 110 70] /Rotate 270",
            50,
            100,
            3,
            {10, 70, 110, 20}},
        GeometryCase{
            "crop_beyond_media",
            "[0 0 200 100]",
            "/CropBox [-50 50 150 300]",
            150,
            50,
            0,
            {0, 100, 150, 50}},
        GeometryCase{"reversed_media_corners", "[200 100 0 0]", "", 200, 100, 0, {0, 100, 200, 0}},
        GeometryCase{"no_media_box_is_letter", "[]", "", 612, 792, 0, {0, 792, 612, 0}},
        GeometryCase{
            "user_unit_ignored", "[0 0 200 100]", "/UserUnit 2", 200, 100, 0, {0, 100, 200, 0}}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(PageGeometry, InheritedBoxAndRotationComeFromTheParent) {
    PdfBuilder b;
    b.add(1, "<< /Type /Catalog /Pages 2 0 R >>");
    b.add(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 /MediaBox [0 0 300 150] /Rotate 180 >>");
    b.add(3, "<< /Type /Page /Parent 2 0 R >>");
    Document doc(b.build("<< /Root 1 0 R >>"));
    ASSERT_NE(doc.get(), nullptr);
    Page page(doc.get(), 0);
    ASSERT_NE(page.get(), nullptr);
    EXPECT_FLOAT_EQ(api().FPDF_GetPageWidthF(page.get()), 300);
    EXPECT_FLOAT_EQ(api().FPDF_GetPageHeightF(page.get()), 150);
    EXPECT_EQ(api().FPDFPage_GetRotation(page.get()), 2);
}

// A page tree three levels deep whose pages take their boxes, rotation and
// unit from themselves or from ancestors at every level.
std::string inherited_geometry_pdf() {
    PdfBuilder b;
    b.add(1, "<< /Type /Catalog /Pages 2 0 R >>");
    b.add(2, "<< /Type /Pages /Kids [10 0 R 20 0 R 7 0 R] /Count 7 /Rotate 90 >>");
    b.add(
        10,
        "<< /Type /Pages /Parent 2 0 R /Kids [11 0 R 12 0 R 13 0 R 30 0 R] /Count 4 "
        "/MediaBox [0 0 300 200] /CropBox [10 10 210 110] >>");
    // Boxes from the parent, rotation from the grandparent.
    b.add(11, "<< /Type /Page /Parent 10 0 R >>");
    // Its own media box and rotation; the crop box still inherited.
    b.add(12, "<< /Type /Page /Parent 10 0 R /MediaBox [0 0 400 300] /Rotate 0 >>");
    // A crop box wholly outside the media box does not count.
    b.add(13, "<< /Type /Page /Parent 10 0 R /CropBox [500 500 600 600] >>");
    b.add(
        30,
        "<< /Type /Pages /Parent 10 0 R /Kids [31 0 R] /Count 1 /Rotate -90 "
        "/MediaBox 40 0 R >>");
    // The media box through a reference two levels up, the crop box three.
    b.add(31, "<< /Type /Page /Parent 30 0 R >>");
    b.add(40, "[0 0 250 150]");
    b.add(20, "<< /Type /Pages /Parent 2 0 R /Kids [21 0 R 22 0 R] /Count 2 /Rotate 180 >>");
    // Corners given in reverse order.
    b.add(21, "<< /Type /Page /Parent 20 0 R /MediaBox [150 100 0 0] >>");
    // No box anywhere: Letter; an empty crop box does not count.
    b.add(22, "<< /Type /Page /Parent 20 0 R /CropBox [0 0 0 0] >>");
    // /UserUnit is left to the caller: sizes stay in default units.
    b.add(7, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 100] /UserUnit 2 /Rotate 270 >>");
    return b.build("<< /Root 1 0 R >>");
}

TEST(PageGeometry, SizesByIndexEqualTheLoadedPagesAtEveryLevelOfInheritance) {
    Document doc(inherited_geometry_pdf());
    ASSERT_NE(doc.get(), nullptr);
    ASSERT_EQ(api().FPDF_GetPageCount(doc.get()), 7);
    const struct {
        float width, height;
        int rotation;
    } expected[] = {
        {100, 200, 1}, // 11: crop 200 × 100 turned a quarter
        {200, 100, 0}, // 12
        {200, 300, 1}, // 13: the media box 300 × 200, turned
        {100, 200, 3}, // 31: crop ∩ media = 200 × 100, turned three quarters
        {150, 100, 2}, // 21
        {612, 792, 2}, // 22
        {100, 200, 3}, // 7
    };
    // Asked twice, the second time after pages were loaded and closed, and
    // in reverse order: the answers never change.
    for (int round = 0; round < 2; ++round) {
        for (int k = 6; k >= 0; --k) {
            const int i = k;
            FS_SIZEF size{};
            ASSERT_TRUE(api().FPDF_GetPageSizeByIndexF(doc.get(), i, &size)) << i;
            Page page(doc.get(), i);
            ASSERT_NE(page.get(), nullptr) << i;
            EXPECT_FLOAT_EQ(size.width, api().FPDF_GetPageWidthF(page.get())) << i;
            EXPECT_FLOAT_EQ(size.height, api().FPDF_GetPageHeightF(page.get())) << i;
            EXPECT_FLOAT_EQ(size.width, expected[k].width) << i;
            EXPECT_FLOAT_EQ(size.height, expected[k].height) << i;
            EXPECT_EQ(api().FPDFPage_GetRotation(page.get()), expected[k].rotation) << i;
        }
    }
}

TEST(PageGeometry, SizesByIndexFollowPageTreeChanges) {
    Document doc(inherited_geometry_pdf());
    ASSERT_NE(doc.get(), nullptr);
    const auto width_at = [&](int index) {
        FS_SIZEF size{};
        return api().FPDF_GetPageSizeByIndexF(doc.get(), index, &size) ? size.width : -1.0f;
    };
    ASSERT_FLOAT_EQ(width_at(4), 150);
    // The first page, with everything inherited, moved to the end keeps its
    // size; the others move up.
    const int moved[] = {0};
    ASSERT_TRUE(api().FPDF_MovePages(doc.get(), moved, 1, 6));
    EXPECT_FLOAT_EQ(width_at(6), 100);
    EXPECT_FLOAT_EQ(width_at(3), 150) << "the page that was at 4";
    EXPECT_FLOAT_EQ(width_at(0), 200) << "the page that was at 1";
    api().FPDFPage_Delete(doc.get(), 0);
    EXPECT_FLOAT_EQ(width_at(2), 150);
    FPDF_PAGE added = api().FPDFPage_New(doc.get(), 6, 333, 222);
    ASSERT_NE(added, nullptr);
    api().FPDF_ClosePage(added);
    EXPECT_FLOAT_EQ(width_at(6), 333);
    EXPECT_FLOAT_EQ(width_at(5), 100);
    EXPECT_EQ(api().FPDF_GetPageCount(doc.get()), 7);
}

TEST(PageGeometry, IndexOutsideTheDocumentFails) {
    Document doc(quorvane::testing::many_pages_pdf(3));
    ASSERT_NE(doc.get(), nullptr);
    ASSERT_EQ(api().FPDF_GetPageCount(doc.get()), 3);
    FS_SIZEF size{};
    EXPECT_TRUE(api().FPDF_GetPageSizeByIndexF(doc.get(), 2, &size));
    EXPECT_FALSE(api().FPDF_GetPageSizeByIndexF(doc.get(), 3, &size));
    EXPECT_FALSE(api().FPDF_GetPageSizeByIndexF(doc.get(), -1, &size));
    EXPECT_EQ(api().FPDF_LoadPage(doc.get(), 3), nullptr);
    EXPECT_EQ(api().FPDF_GetLastError(), static_cast<unsigned long>(FPDF_ERR_PAGE));
}

TEST(PageGeometry, PageWithoutAReadableObjectHasNoSize) {
    PdfBuilder b;
    b.add(1, "<< /Type /Catalog /Pages 2 0 R >>");
    // 9 is listed but cannot be parsed; 8 does not exist at all.
    b.add(2, "<< /Type /Pages /Kids [3 0 R 9 0 R 8 0 R] /Count 3 >>");
    b.add(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 100] >>");
    b.add(9, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 100] (never closed");
    Document doc(b.build("<< /Root 1 0 R >>"));
    ASSERT_NE(doc.get(), nullptr);
    FS_SIZEF size{};
    // A kid naming nothing is no page; one naming an unreadable object is.
    ASSERT_EQ(api().FPDF_GetPageCount(doc.get()), 2);
    EXPECT_TRUE(api().FPDF_GetPageSizeByIndexF(doc.get(), 0, &size));
    EXPECT_FALSE(api().FPDF_GetPageSizeByIndexF(doc.get(), 1, &size));
    EXPECT_EQ(api().FPDF_LoadPage(doc.get(), 1), nullptr);
}

// ---- refused and damaged input -------------------------------------------

struct BadInputCase {
    const char* name;
    std::string bytes;
};

void PrintTo(const BadInputCase& c, std::ostream* os) {
    *os << c.name;
}

class NotAPdf : public ::testing::TestWithParam<BadInputCase> {};

TEST_P(NotAPdf, IsRefusedWithTheFormatError) {
    const std::string& bytes = GetParam().bytes;
    // A non-null pointer even for the empty case, as a caller's buffer is.
    const char none = 0;
    FPDF_DOCUMENT doc =
        api().FPDF_LoadMemDocument64(bytes.empty() ? &none : bytes.data(), bytes.size(), nullptr);
    EXPECT_EQ(doc, nullptr);
    EXPECT_EQ(api().FPDF_GetLastError(), static_cast<unsigned long>(FPDF_ERR_FORMAT));
    if (doc != nullptr) {
        api().FPDF_CloseDocument(doc);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Inputs,
    NotAPdf,
    ::testing::Values(
        BadInputCase{"empty", ""},
        BadInputCase{"text", "hello, this is plain text and no PDF at all\n"},
        BadInputCase{"binary", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)},
        BadInputCase{"header_only", "%PDF-1.7\n"},
        BadInputCase{
            "no_catalog",
            "%PDF-1.4\n1 0 obj\n(just a string)\nendobj\ntrailer\n<< >>\n"
            "%%EOF\n"}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(DamagedPdf, EveryTruncationLoadsOrFailsCleanly) {
    const std::string whole = one_page_pdf("1 0 0 rg 20 20 60 30 re f");
    for (std::size_t cut = 1; cut < whole.size(); cut += 7) {
        SCOPED_TRACE(cut);
        Document doc(whole.substr(0, cut));
        if (doc.get() == nullptr) {
            const unsigned long e = doc.error();
            EXPECT_TRUE(e == FPDF_ERR_FORMAT || e == FPDF_ERR_FILE) << e;
        } else {
            // A repaired document still answers every query without crashing.
            const int count = api().FPDF_GetPageCount(doc.get());
            EXPECT_GE(count, 0);
            for (int i = 0; i < count; ++i) {
                Page page(doc.get(), i);
                if (page.get() != nullptr) {
                    Bitmap bmp(api().FPDFBitmap_Create(20, 10, 1));
                    api().FPDF_RenderPageBitmap(bmp.get(), page.get(), 0, 0, 20, 10, 0, 0x11);
                }
            }
        }
    }
}

TEST(DamagedPdf, WrongCrossReferenceOffsetIsRepaired) {
    std::string bytes = one_page_pdf("");
    const auto at = bytes.rfind("startxref\n");
    ASSERT_NE(at, std::string::npos);
    const auto number = at + 10;
    bytes.replace(number, bytes.find('\n', number) - number, "7");
    Document doc(bytes);
    ASSERT_NE(doc.get(), nullptr);
    EXPECT_EQ(api().FPDF_GetPageCount(doc.get()), 1);
}

// ---- passwords and permissions ---------------------------------------------

constexpr const char* kTitle = "Rapport trimestriel";

std::string titled_pdf() {
    PdfBuilder b;
    b.add(1, "<< /Type /Catalog /Pages 2 0 R >>");
    b.add(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    b.add(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 100] >>");
    b.add(4, std::string("<< /Title (") + kTitle + ") >>");
    return b.build("<< /Root 1 0 R /Info 4 0 R >>");
}

std::string meta_text(FPDF_DOCUMENT doc, const char* tag) {
    const unsigned long n = api().FPDF_GetMetaText(doc, tag, nullptr, 0);
    std::vector<std::uint8_t> buf(n);
    EXPECT_EQ(api().FPDF_GetMetaText(doc, tag, buf.data(), n), n);
    return utf16le_to_utf8(buf);
}

struct PasswordCase {
    const char* name;
    QpdfCipher method;
    int revision;
    const char* user;
    const char* owner;
    const char* given;   // null: no password
    unsigned long error; // 0: opens
    bool owner_rights;
};

void PrintTo(const PasswordCase& c, std::ostream* os) {
    *os << c.name;
}

class Passwords : public ::testing::TestWithParam<PasswordCase> {};

TEST_P(Passwords, OpenOnlyWithAMatchingPassword) {
    const PasswordCase& c = GetParam();
    QpdfPermissions restricted;
    restricted.print = false;
    restricted.modify = false;
    Document doc(qpdf_encrypt(titled_pdf(), c.user, c.owner, restricted, c.method), c.given);
    if (c.error != 0) {
        EXPECT_EQ(doc.get(), nullptr);
        EXPECT_EQ(doc.error(), c.error);
        return;
    }
    ASSERT_NE(doc.get(), nullptr) << "error " << doc.error();
    EXPECT_EQ(api().FPDF_GetSecurityHandlerRevision(doc.get()), c.revision);
    // Strings decrypt with the key of the password actually used.
    EXPECT_EQ(meta_text(doc.get(), "Title"), kTitle);
    const unsigned long user = api().FPDF_GetDocUserPermissions(doc.get());
    EXPECT_EQ(user & 0x4u, 0u);  // bit 3, print: refused
    EXPECT_EQ(user & 0x8u, 0u);  // bit 4, modify: refused
    EXPECT_NE(user & 0x10u, 0u); // bit 5, extract: allowed
    EXPECT_EQ(user & 0x3u, 0u);
    EXPECT_EQ(user & 0xFFFFF0C0u, 0xFFFFF0C0u);
    const unsigned long in_force = api().FPDF_GetDocPermissions(doc.get());
    EXPECT_EQ(in_force, c.owner_rights ? 0xFFFFFFFCul : user);
}

INSTANTIATE_TEST_SUITE_P(
    Encryptions,
    Passwords,
    ::testing::Values(
        PasswordCase{"aes256_user", QpdfCipher::Aes256, 6, "user", "owner", "user", 0, false},
        PasswordCase{"aes256_owner", QpdfCipher::Aes256, 6, "user", "owner", "owner", 0, true},
        PasswordCase{
            "aes256_wrong",
            QpdfCipher::Aes256,
            6,
            "user",
            "owner",
            "wrong",
            FPDF_ERR_PASSWORD,
            false},
        PasswordCase{
            "aes256_none",
            QpdfCipher::Aes256,
            6,
            "user",
            "owner",
            nullptr,
            FPDF_ERR_PASSWORD,
            false},
        PasswordCase{
            "aes256_empty", QpdfCipher::Aes256, 6, "user", "owner", "", FPDF_ERR_PASSWORD, false},
        PasswordCase{"aes128_user", QpdfCipher::Aes128, 4, "user", "owner", "user", 0, false},
        PasswordCase{
            "aes128_wrong",
            QpdfCipher::Aes128,
            4,
            "user",
            "owner",
            "nope",
            FPDF_ERR_PASSWORD,
            false},
        PasswordCase{"rc4_owner", QpdfCipher::Rc4Revision3, 3, "user", "owner", "owner", 0, true},
        PasswordCase{
            "rc4_empty",
            QpdfCipher::Rc4Revision3,
            3,
            "user",
            "owner",
            "",
            FPDF_ERR_PASSWORD,
            false},
        PasswordCase{
            "empty_user_no_password", QpdfCipher::Aes256, 6, "", "owner", nullptr, 0, false},
        PasswordCase{
            "empty_user_owner_given", QpdfCipher::Aes256, 6, "", "owner", "owner", 0, true},
        PasswordCase{
            "empty_user_wrong_given",
            QpdfCipher::Aes128,
            4,
            "",
            "owner",
            "wrong",
            FPDF_ERR_PASSWORD,
            false}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(Permissions, UnencryptedDocumentAllowsEverything) {
    Document doc(titled_pdf());
    ASSERT_NE(doc.get(), nullptr);
    EXPECT_EQ(api().FPDF_GetSecurityHandlerRevision(doc.get()), -1);
    EXPECT_EQ(api().FPDF_GetDocPermissions(doc.get()), 0xFFFFFFFFul);
    EXPECT_EQ(api().FPDF_GetDocUserPermissions(doc.get()), 0xFFFFFFFFul);
}

TEST(Encryption, UnknownSecurityHandlerIsTheSecurityError) {
    PdfBuilder b;
    b.add(1, "<< /Type /Catalog /Pages 2 0 R >>");
    b.add(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    b.add(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 100] >>");
    b.add(4, "<< /Filter /NoSuchHandler /V 2 /R 3 /Length 128 /O <00> /U <00> /P -4 >>");
    Document doc(b.build("<< /Root 1 0 R /Encrypt 4 0 R /ID [<01> <01>] >>"));
    EXPECT_EQ(doc.get(), nullptr);
    EXPECT_EQ(doc.error(), static_cast<unsigned long>(FPDF_ERR_SECURITY));
}

// ---- document information -------------------------------------------------

TEST(DocumentInfo, FileVersionComesFromTheHeader) {
    Document doc(PdfBuilder("1.4")
                     .add(1, "<< /Type /Catalog /Pages 2 0 R >>")
                     .add(2, "<< /Type /Pages /Kids [] /Count 0 >>")
                     .build("<< /Root 1 0 R >>"));
    ASSERT_NE(doc.get(), nullptr);
    int version = 0;
    ASSERT_TRUE(api().FPDF_GetFileVersion(doc.get(), &version));
    EXPECT_EQ(version, 14);
    EXPECT_EQ(api().FPDF_GetPageCount(doc.get()), 0);

    Document created = Document::adopt(api().FPDF_CreateNewDocument());
    ASSERT_NE(created.get(), nullptr);
    EXPECT_FALSE(api().FPDF_GetFileVersion(created.get(), &version));
    EXPECT_EQ(api().FPDF_GetPageCount(created.get()), 0);
}

TEST(DocumentInfo, MetaTextIsUtf16WithTerminator) {
    PdfBuilder b;
    b.add(1, "<< /Type /Catalog /Pages 2 0 R >>");
    b.add(2, "<< /Type /Pages /Kids [] /Count 0 >>");
    // "Élodie" as UTF-16BE with its byte order mark.
    b.add(3, "<< /Title (Plan) /Author <FEFF00C9006C006F006400690065> >>");
    Document doc(b.build("<< /Root 1 0 R /Info 3 0 R >>"));
    ASSERT_NE(doc.get(), nullptr);

    EXPECT_EQ(api().FPDF_GetMetaText(doc.get(), "Title", nullptr, 0), 10u); // 4 units + 0
    std::vector<std::uint8_t> small(9, 0xAA);
    EXPECT_EQ(api().FPDF_GetMetaText(doc.get(), "Title", small.data(), small.size()), 10u);
    EXPECT_EQ(small, std::vector<std::uint8_t>(9, 0xAA)) << "a short buffer stays untouched";
    const std::vector<std::uint8_t> plan = {'P', 0, 'l', 0, 'a', 0, 'n', 0, 0, 0};
    std::vector<std::uint8_t> buf(10);
    api().FPDF_GetMetaText(doc.get(), "Title", buf.data(), buf.size());
    EXPECT_EQ(buf, plan);

    EXPECT_EQ(meta_text(doc.get(), "Author"), "\xC3\x89lodie");
    EXPECT_EQ(api().FPDF_GetMetaText(doc.get(), "Subject", nullptr, 0), 2u);
}

TEST(DocumentInfo, TaggedFollowsMarkInfo) {
    const auto with_catalog = [](const std::string& catalog) {
        PdfBuilder b;
        b.add(1, catalog);
        b.add(2, "<< /Type /Pages /Kids [] /Count 0 >>");
        return b.build("<< /Root 1 0 R >>");
    };
    const std::pair<std::string, bool> cases[] = {
        {"<< /Type /Catalog /Pages 2 0 R /MarkInfo << /Marked true >> >>", true},
        {"<< /Type /Catalog /Pages 2 0 R /MarkInfo << /Marked false >> >>", false},
        {"<< /Type /Catalog /Pages 2 0 R /StructTreeRoot << >> >>", false},
        {"<< /Type /Catalog /Pages 2 0 R >>", false},
    };
    for (const auto& [catalog, tagged] : cases) {
        SCOPED_TRACE(catalog);
        Document doc(with_catalog(catalog));
        ASSERT_NE(doc.get(), nullptr);
        EXPECT_EQ(api().FPDFCatalog_IsTagged(doc.get()) != 0, tagged);
    }
}

TEST(DocumentInfo, NullHandlesAnswerFailureValues) {
    EXPECT_EQ(api().FPDF_GetPageCount(nullptr), 0);
    EXPECT_EQ(api().FPDF_GetSecurityHandlerRevision(nullptr), -1);
    EXPECT_EQ(api().FPDF_GetMetaText(nullptr, "Title", nullptr, 0), 0u);
    EXPECT_EQ(api().FPDF_LoadPage(nullptr, 0), nullptr);
    EXPECT_EQ(api().FPDF_GetPageWidthF(nullptr), 0.0f);
    api().FPDF_CloseDocument(nullptr);
    api().FPDF_ClosePage(nullptr);
}

} // namespace
} // namespace quorvane::platform::pdfium::testing
