// A signed file saved after a change keeps its signed revision byte for
// byte: the new file starts with every byte of the old one, and the change
// follows as an appended update.
#include "core/src/document/page_caches/page_structure.hpp"
#include "core/src/document/save.hpp"
#include "core/tests/document/document_test_support.hpp"
#include "core/tests/support/pdf_builder.hpp"
#include "tests/support/temp_folder.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

namespace quorvane::core::document::signatures {
namespace {

using quorvane::testing::handle_over;

// A two-page file with one signature field whose /ByteRange covers the
// whole file except the placeholder /Contents, as a signing tool leaves it.
std::string signed_pdf() {
    const std::string contents(2048, '0');
    // Fixed-width numbers, so that filling them in moves nothing.
    const std::string range_slot = "[0000000000 0000000000 0000000000 0000000000]";
    quorvane::testing::PdfBuilder b;
    b.add(1, "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [5 0 R] /SigFlags 3 >> >>");
    b.add(2, "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 >>");
    b.add(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 400] /Annots [5 0 R] >>");
    b.add(4, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 400] >>");
    b.add(5, "<< /Type /Annot /Subtype /Widget /FT /Sig /T (Signature1) /F 132 /Rect [0 0 0 0] /P 3 0 R /V 6 0 R >>");
    b.add(
        6,
        "<< /Type /Sig /Filter /Adobe.PPKLite /SubFilter /adbe.pkcs7.detached /ByteRange " + range_slot +
            " /Contents <" + contents + "> /M (D:20261201120000Z) >>");
    std::string text = b.build("<< /Root 1 0 R >>");
    const std::size_t open = text.find("/Contents <") + std::string("/Contents ").size();
    const std::size_t close = open + contents.size() + 2;
    const std::string range = fmt::format("[{:010} {:010} {:010} {:010}]", 0, open, close, text.size() - close);
    text.replace(text.find(range_slot), range_slot.size(), range);
    return text;
}

std::string file_text(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(SignedSave, AChangeIsAppendedAndTheSignedRevisionStaysAsItsPrefix) {
    const std::string original = signed_pdf();
    OpenDocument document = handle_over(original);
    ASSERT_EQ(document.signature_state.tag, engine::SignatureTag::Signed);
    ASSERT_TRUE(page_caches::rotate_pages(document, 1, 1));

    const quorvane::testing::TempFolder folder;
    const std::filesystem::path target = folder.path() / "signed.pdf";
    std::ofstream(target, std::ios::binary) << original;
    auto saved = save_document_atomically(document_save_request(document), target);
    ASSERT_TRUE(saved) << error::to_string(saved.error());
    EXPECT_TRUE(saved->incremental);

    const std::string written = file_text(target);
    ASSERT_GT(written.size(), original.size());
    EXPECT_EQ(written.substr(0, original.size()), original);
    // The change is in the update: the reopened file has the page turned.
    OpenDocument reopened = handle_over(written);
    auto rotation = page_caches::page_rotation(reopened, 1);
    ASSERT_TRUE(rotation);
    EXPECT_EQ(*rotation, 1);
}

} // namespace
} // namespace quorvane::core::document::signatures
