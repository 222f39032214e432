// Saving through the write-block sink: full saves, header versions and
// incremental saves that append one update section to the loaded bytes.
#include "core/tests/support/pdf_builder.hpp"
#include "platform/pdfium/tests/pdfium_api.hpp"
#include "tests/support/qpdf_peer.hpp"

#include <gtest/gtest.h>

namespace quorvane::platform::pdfium::testing {
namespace {

using quorvane::testing::many_pages_pdf;
using quorvane::testing::one_page_pdf;
using quorvane::testing::PdfBuilder;
using quorvane::testing::qpdf_encrypt;
using quorvane::testing::qpdf_page_count;
using quorvane::testing::qpdf_problems;
using quorvane::testing::QpdfCipher;

bool starts_with(const std::string& s, const std::string& prefix) {
    return s.size() >= prefix.size() && s.compare(0, prefix.size(), prefix) == 0;
}

int rotation_of(FPDF_DOCUMENT doc, int index) {
    Page page(doc, index);
    return page.get() != nullptr ? api().FPDFPage_GetRotation(page.get()) : -1;
}

void set_rotation(FPDF_DOCUMENT doc, int index, int quarter_turns) {
    Page page(doc, index);
    ASSERT_NE(page.get(), nullptr);
    api().FPDFPage_SetRotation(page.get(), quarter_turns);
}

// The same document as an xref-table file and as one with a
// cross-reference stream (qpdf's object-stream output).
std::string with_xref_stream(const std::string& plain) {
    return quorvane::testing::qpdf_rewrite(
        plain, {.object_streams = quorvane::testing::QpdfObjectStreams::Generate});
}

struct SourceCase {
    const char* name;
    std::string bytes;
    const char* password;
};

void PrintTo(const SourceCase& c, std::ostream* os) {
    *os << c.name;
}

class IncrementalSave : public ::testing::TestWithParam<SourceCase> {};

TEST_P(IncrementalSave, AppendsOneSectionThatCarriesEveryChange) {
    const SourceCase& c = GetParam();
    Document doc(c.bytes, c.password);
    ASSERT_NE(doc.get(), nullptr) << doc.error();
    set_rotation(doc.get(), 0, 1);

    const std::optional<std::string> first = save(doc.get(), FPDF_INCREMENTAL);
    ASSERT_TRUE(first.has_value());
    EXPECT_GT(first->size(), c.bytes.size());
    EXPECT_TRUE(starts_with(*first, c.bytes)) << "the loaded bytes come first, unchanged";
    EXPECT_EQ(qpdf_problems(*first, c.password), "");
    {
        Document reopened(*first, c.password);
        ASSERT_NE(reopened.get(), nullptr);
        EXPECT_EQ(rotation_of(reopened.get(), 0), 1);
        EXPECT_EQ(rotation_of(reopened.get(), 1), 0);
    }

    // A second change and a second save of the same document: again the
    // original bytes plus one section, now holding both changes.
    set_rotation(doc.get(), 1, 2);
    const std::optional<std::string> second = save(doc.get(), FPDF_INCREMENTAL);
    ASSERT_TRUE(second.has_value());
    EXPECT_TRUE(starts_with(*second, c.bytes));
    EXPECT_EQ(qpdf_problems(*second, c.password), "");
    Document reopened(*second, c.password);
    ASSERT_NE(reopened.get(), nullptr);
    EXPECT_EQ(api().FPDF_GetPageCount(reopened.get()), 3);
    EXPECT_EQ(rotation_of(reopened.get(), 0), 1);
    EXPECT_EQ(rotation_of(reopened.get(), 1), 2);
}

INSTANTIATE_TEST_SUITE_P(
    Sources,
    IncrementalSave,
    ::testing::Values(
        SourceCase{"xref_table", many_pages_pdf(3), nullptr},
        SourceCase{"xref_stream", with_xref_stream(many_pages_pdf(3)), nullptr},
        SourceCase{
            "aes256", qpdf_encrypt(many_pages_pdf(3), "u", "o", {}, QpdfCipher::Aes256), "u"},
        SourceCase{
            "rc4", qpdf_encrypt(many_pages_pdf(3), "u", "o", {}, QpdfCipher::Rc4Revision3), "u"}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(IncrementalSave, EncryptedStringsWrittenLaterStillDecrypt) {
    // A new page made after loading must be encrypted with the document's
    // key: its size and the old title survive the round trip.
    PdfBuilder b;
    b.add(1, "<< /Type /Catalog /Pages 2 0 R >>");
    b.add(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    b.add(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 100] >>");
    b.add(4, "<< /Title (Confidentiel) >>");
    const std::string original =
        qpdf_encrypt(b.build("<< /Root 1 0 R /Info 4 0 R >>"), "u", "o", {}, QpdfCipher::Aes256);
    Document doc(original, "u");
    ASSERT_NE(doc.get(), nullptr);
    FPDF_PAGE added = api().FPDFPage_New(doc.get(), 1, 300, 400);
    ASSERT_NE(added, nullptr);
    api().FPDF_ClosePage(added);
    const std::optional<std::string> saved = save(doc.get(), FPDF_INCREMENTAL);
    ASSERT_TRUE(saved.has_value());
    EXPECT_TRUE(starts_with(*saved, original));

    Document reopened(*saved, "u");
    ASSERT_NE(reopened.get(), nullptr);
    FS_SIZEF size{};
    ASSERT_TRUE(api().FPDF_GetPageSizeByIndexF(reopened.get(), 1, &size));
    EXPECT_FLOAT_EQ(size.width, 300);
    const unsigned long n = api().FPDF_GetMetaText(reopened.get(), "Title", nullptr, 0);
    std::vector<std::uint8_t> title(n);
    api().FPDF_GetMetaText(reopened.get(), "Title", title.data(), n);
    EXPECT_EQ(utf16le_to_utf8(title), "Confidentiel");
    EXPECT_EQ(Document(*saved).error(), static_cast<unsigned long>(FPDF_ERR_PASSWORD));
}

TEST(IncrementalSave, UnchangedDocumentGivesItsOwnBytes) {
    const std::string original = many_pages_pdf(2);
    Document doc(original);
    ASSERT_NE(doc.get(), nullptr);
    EXPECT_EQ(save(doc.get(), FPDF_INCREMENTAL), original);
}

TEST(IncrementalSave, RefusedForADocumentMadeInMemory) {
    Document doc = Document::adopt(api().FPDF_CreateNewDocument());
    ASSERT_NE(doc.get(), nullptr);
    FPDF_PAGE page = api().FPDFPage_New(doc.get(), 0, 200, 100);
    api().FPDF_ClosePage(page);
    EXPECT_FALSE(save(doc.get(), FPDF_INCREMENTAL).has_value());
    // A full save of the same document works.
    const std::optional<std::string> full = save(doc.get(), 0);
    ASSERT_TRUE(full.has_value());
    EXPECT_EQ(qpdf_page_count(*full), 1);
}

TEST(IncrementalSave, RefusedForARepairedDocument) {
    std::string bytes = one_page_pdf("");
    const auto at = bytes.rfind("startxref\n") + 10;
    bytes.replace(at, bytes.find('\n', at) - at, "5");
    Document doc(bytes);
    ASSERT_NE(doc.get(), nullptr);
    set_rotation(doc.get(), 0, 1);
    EXPECT_FALSE(save(doc.get(), FPDF_INCREMENTAL).has_value());
}

TEST(IncrementalSave, WriterRefusalIsAFailedSave) {
    Document doc(many_pages_pdf(1));
    ASSERT_NE(doc.get(), nullptr);
    set_rotation(doc.get(), 0, 3);
    StringWriter w;
    w.accept = false;
    EXPECT_FALSE(api().FPDF_SaveAsCopy(doc.get(), &w.sink, FPDF_INCREMENTAL));
    EXPECT_GE(w.calls, 1);
    EXPECT_FALSE(api().FPDF_SaveAsCopy(doc.get(), nullptr, 0));
}

// ---- full saves -------------------------------------------------------------

TEST(FullSave, RewritesTheWholeDocumentWithTheChange) {
    const std::string original = many_pages_pdf(3);
    Document doc(original);
    ASSERT_NE(doc.get(), nullptr);
    set_rotation(doc.get(), 2, 1);
    const std::optional<std::string> saved = save(doc.get(), 0);
    ASSERT_TRUE(saved.has_value());
    EXPECT_TRUE(starts_with(*saved, "%PDF-1.7"));
    EXPECT_FALSE(starts_with(*saved, original));
    EXPECT_EQ(qpdf_problems(*saved), "");
    Document reopened(*saved);
    ASSERT_NE(reopened.get(), nullptr);
    EXPECT_EQ(api().FPDF_GetPageCount(reopened.get()), 3);
    EXPECT_EQ(rotation_of(reopened.get(), 2), 1);
}

TEST(FullSave, KeepsTheEncryption) {
    const std::string original = qpdf_encrypt(many_pages_pdf(2), "u", "o", {}, QpdfCipher::Aes128);
    Document doc(original, "u");
    ASSERT_NE(doc.get(), nullptr);
    const std::optional<std::string> saved = save(doc.get(), 0);
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(Document(*saved).error(), static_cast<unsigned long>(FPDF_ERR_PASSWORD));
    Document reopened(*saved, "u");
    ASSERT_NE(reopened.get(), nullptr);
    EXPECT_EQ(api().FPDF_GetSecurityHandlerRevision(reopened.get()), 4);
    EXPECT_EQ(qpdf_problems(*saved, "u"), "");
}

TEST(FullSave, FullThenIncrementalSavesBothWork) {
    const std::string original = many_pages_pdf(2);
    Document doc(original);
    ASSERT_NE(doc.get(), nullptr);
    set_rotation(doc.get(), 0, 1);
    ASSERT_TRUE(save(doc.get(), 0).has_value());
    set_rotation(doc.get(), 1, 3);
    const std::optional<std::string> saved = save(doc.get(), FPDF_INCREMENTAL);
    ASSERT_TRUE(saved.has_value());
    EXPECT_TRUE(starts_with(*saved, original));
    EXPECT_EQ(qpdf_problems(*saved), "");
    Document reopened(*saved);
    EXPECT_EQ(rotation_of(reopened.get(), 0), 1);
    EXPECT_EQ(rotation_of(reopened.get(), 1), 3);
}

struct VersionCase {
    int version;
    const char* header;
};

TEST(FullSave, WithVersionWritesThatHeader) {
    const VersionCase cases[] = {{20, "%PDF-2.0"}, {14, "%PDF-1.4"}, {17, "%PDF-1.7"}};
    for (const VersionCase& c : cases) {
        SCOPED_TRACE(c.version);
        Document doc(many_pages_pdf(1));
        ASSERT_NE(doc.get(), nullptr);
        const std::optional<std::string> saved = save(doc.get(), 0, c.version);
        ASSERT_TRUE(saved.has_value());
        EXPECT_TRUE(starts_with(*saved, c.header)) << saved->substr(0, 9);
        EXPECT_EQ(qpdf_page_count(*saved), 1);
        // The document itself keeps its version for later saves.
        int version = 0;
        ASSERT_TRUE(api().FPDF_GetFileVersion(doc.get(), &version));
        EXPECT_EQ(version, 17);
        EXPECT_TRUE(starts_with(*save(doc.get(), 0), "%PDF-1.7"));
    }
}

} // namespace
} // namespace quorvane::platform::pdfium::testing
