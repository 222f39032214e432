#include "core/src/document/edit_snapshot.hpp"
#include "core/src/document/open.hpp"
#include "core/src/document/page_caches/page_structure.hpp"
#include "core/src/document/signatures/signature_state.hpp"
#include "core/tests/document/document_test_support.hpp"
#include "core/tests/support/realistic_pages_pdf.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace quorvane::core::document::signatures {
namespace {

using quorvane::testing::realistic_pages_pdf;
using quorvane::testing::to_bytes;

OpenDocument open_signed_snapshot_test_file(const std::string& file) {
    auto opened = open_document_with_engine(quorvane::testing::test_engine(), to_bytes(file), std::nullopt);
    EXPECT_TRUE(opened) << error::to_string(opened.error());
    return std::move(*opened);
}

bool begins_with(const std::vector<std::uint8_t>& bytes, const std::string& prefix) {
    return bytes.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), bytes.begin(), [](char a, std::uint8_t b) {
               return static_cast<std::uint8_t>(a) == b;
           });
}

TEST(SignedSnapshots, ASnapshotIsAppendedToTheSignedFileAndInstallingItKeepsTheSignature) {
    const std::string file = realistic_pages_pdf({.pages = 3, .signed_form = true});
    OpenDocument document = open_signed_snapshot_test_file(file);
    ASSERT_EQ(document.signature_state.tag, SignatureTag::Signed);
    ASSERT_EQ(document.signature_state.signed_length, file.size());

    ASSERT_TRUE(page_caches::rotate_pages(document, 1, 1));
    auto rotated = start_document_edit(document);
    ASSERT_TRUE(rotated) << error::to_string(rotated.error());
    EXPECT_TRUE(begins_with(*rotated->bytes, file));
    EXPECT_TRUE(bytes_keep_signed_revision(document, *rotated->bytes));

    ASSERT_TRUE(page_caches::rotate_pages(document, 2, 1));
    ASSERT_TRUE(commit_document_edit(document, *rotated)); // back to one rotated page
    EXPECT_EQ(document.signature_state.tag, SignatureTag::Signed);
}

TEST(SignedSnapshots, BytesThatRewriteTheSignedRevisionLoseTheSignature) {
    const std::string file = realistic_pages_pdf({.pages = 3, .signed_form = true});
    OpenDocument document = open_signed_snapshot_test_file(file);
    const std::vector<std::uint8_t> rewritten = quorvane::testing::qpdf_rewrite_bytes(file, {});
    ASSERT_FALSE(begins_with(rewritten, file));
    EXPECT_FALSE(bytes_keep_signed_revision(document, rewritten));
    // One byte short of the signed revision is not it either.
    EXPECT_FALSE(bytes_keep_signed_revision(document, std::vector<std::uint8_t>(file.begin(), file.end() - 1)));

    const EditSnapshot snapshot{
        .bytes = std::make_shared<const std::vector<std::uint8_t>>(rewritten), .page_count = 3};
    ASSERT_TRUE(commit_document_edit(document, snapshot));
    EXPECT_EQ(document.signature_state.tag, SignatureTag::Lost);
}

TEST(SignedSnapshots, AnUnsignedDocumentKeepsNothingToLose) {
    const std::string file = realistic_pages_pdf({.pages = 2});
    OpenDocument document = open_signed_snapshot_test_file(file);
    ASSERT_EQ(document.signature_state.tag, SignatureTag::Unsigned);
    EXPECT_TRUE(bytes_keep_signed_revision(document, quorvane::testing::qpdf_rewrite_bytes(file, {})));
}

} // namespace
} // namespace quorvane::core::document::signatures
