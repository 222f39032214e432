#include "core/src/document/signatures/incremental_save.hpp"

#include "core/src/document/page_caches/page_structure.hpp"
#include "core/tests/document/page_caches/page_ops_test_support.hpp"
#include "tests/support/qpdf_peer.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quorvane::core::document::signatures {
namespace {

using quorvane::testing::handle_over;
using quorvane::testing::qpdf_view;
using quorvane::testing::sized_pages_pdf;
using quorvane::testing::to_bytes;

const std::string original = "%PDF-1.7\n1 0 obj\n<< /Type /Catalog >>\nendobj\n";

// The original followed by a section that starts with `section_head` and
// whose "startxref" names `offset_text` (the section's offset when empty).
std::string with_section(const std::string& section, const std::string& offset_text = "") {
    const std::string offset = offset_text.empty() ? std::to_string(original.size()) : offset_text;
    return original + section + "startxref\n" + offset + "\n%%EOF\n";
}

const std::string stream_body = "stream\nABCDEFG\nendstream\n";

struct RepairCase {
    const char* name;
    std::string input;
    std::string expected; // equal to input when nothing is to change
};

void PrintTo(const RepairCase& c, std::ostream* os) {
    *os << c.name;
}

class RepairIncrementalXrefStream : public ::testing::TestWithParam<RepairCase> {};

TEST_P(RepairIncrementalXrefStream, InsertsOnlyWhatIsMissing) {
    std::vector<std::uint8_t> bytes = to_bytes(GetParam().input);
    const bool changed = repair_incremental_xref_stream(bytes);
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), GetParam().expected);
    EXPECT_EQ(changed, GetParam().expected != GetParam().input);
}

INSTANTIATE_TEST_SUITE_P(
    Cases,
    RepairIncrementalXrefStream,
    ::testing::Values(
        RepairCase{
            "classic_table",
            with_section("xref\n0 1\n0000000000 65535 f \ntrailer\n<< /Size 2 /W [1 2 1] >>\n"),
            with_section("xref\n0 1\n0000000000 65535 f \ntrailer\n<< /Size 2 /W [1 2 1] >>\n")},
        RepairCase{
            "stream_without_type_or_endobj",
            with_section("7 0 obj\n<</W [1 2 1]/Size 8/Length 7>>" + stream_body),
            with_section("7 0 obj\n<</Type/XRef/W [1 2 1]/Size 8/Length "
                         "7>>stream\nABCDEFG\nendstream\r\nendobj\n")},
        RepairCase{
            "stream_with_type",
            with_section("7 0 obj\n<</Type/XRef/W [1 2 1]/Size 8/Length 7>>" + stream_body),
            with_section("7 0 obj\n<</Type/XRef/W [1 2 1]/Size 8/Length "
                         "7>>stream\nABCDEFG\nendstream\r\nendobj\n")},
        RepairCase{
            "stream_with_endobj",
            with_section("7 0 obj\n<</W [1 2 1]/Size 8/Length 7>>" + stream_body + "endobj\n"),
            with_section("7 0 obj\n<</W [1 2 1]/Size 8/Length 7>>" + stream_body + "endobj\n")},
        RepairCase{
            "plus_sign_offset",
            with_section("7 0 obj\n<</Type/XRef/W [1 2 1]/Size 8>>" + stream_body, "+45"),
            with_section(
                "7 0 obj\n<</Type/XRef/W [1 2 1]/Size 8>>stream\nABCDEFG\nendstream\r\nendobj\n",
                "+45")},
        RepairCase{
            "negative_offset",
            with_section("7 0 obj\n<</W [1 2 1]/Size 8>>" + stream_body, "-45"),
            with_section("7 0 obj\n<</W [1 2 1]/Size 8>>" + stream_body, "-45")},
        RepairCase{
            "no_number",
            with_section("7 0 obj\n<</W [1 2 1]/Size 8>>" + stream_body, "%%EOF"),
            with_section("7 0 obj\n<</W [1 2 1]/Size 8>>" + stream_body, "%%EOF")},
        RepairCase{
            "offset_beyond_startxref",
            with_section("7 0 obj\n<</W [1 2 1]/Size 8>>" + stream_body, "99999"),
            with_section("7 0 obj\n<</W [1 2 1]/Size 8>>" + stream_body, "99999")},
        RepairCase{
            "no_w",
            with_section("7 0 obj\n<</Size 8/Length 7>>" + stream_body),
            with_section("7 0 obj\n<</Size 8/Length 7>>" + stream_body)},
        RepairCase{
            "no_size",
            with_section("7 0 obj\n<</W [1 2 1]/Length 7>>" + stream_body),
            with_section("7 0 obj\n<</W [1 2 1]/Length 7>>" + stream_body)},
        RepairCase{
            "no_startxref",
            original + "7 0 obj\n<</W [1 2 1]/Size 8>>" + stream_body,
            original + "7 0 obj\n<</W [1 2 1]/Size 8>>" + stream_body}),
    [](const auto& case_info) { return std::string(case_info.param.name); });

// The same document with a cross-reference stream (qpdf's object-stream output).
std::string with_xref_stream(const std::string& plain) {
    return quorvane::testing::qpdf_rewrite(
        plain, {.object_streams = quorvane::testing::QpdfObjectStreams::Generate});
}

class SaveEngineDocumentIncrementally : public ::testing::TestWithParam<bool> {};

TEST_P(SaveEngineDocumentIncrementally, AppendsTheChangeToTheLoadedBytes) {
    const std::string source =
        GetParam() ? with_xref_stream(sized_pages_pdf(3)) : sized_pages_pdf(3);
    OpenDocument doc = handle_over(source);
    ASSERT_TRUE(page_caches::rotate_pages(doc, 1, 1));
    auto saved = save_engine_document_incrementally(*doc.engine.bindings, *doc.engine_document);
    ASSERT_TRUE(saved) << error::to_string(saved.error());
    ASSERT_GT(saved->size(), source.size());
    EXPECT_EQ(
        std::string(saved->begin(), saved->begin() + static_cast<std::ptrdiff_t>(source.size())),
        source);
    const quorvane::testing::QpdfView view = qpdf_view(*saved);
    EXPECT_EQ(view.problems, "");
    EXPECT_EQ(view.rotations, (std::vector<int>{0, 90, 0}));
}

INSTANTIATE_TEST_SUITE_P(XrefForms, SaveEngineDocumentIncrementally, ::testing::Bool());

TEST(SaveEngineDocumentIncrementally, ARefusalIsDamagedStructure) {
    // A cross-reference table that points nowhere: the engine repairs the
    // file while loading it and will not append to what it repaired.
    std::string broken = sized_pages_pdf(2);
    broken.replace(broken.rfind("startxref\n") + 10, std::string::npos, "999999\n%%EOF\n");
    OpenDocument doc = handle_over(broken);
    auto saved = save_engine_document_incrementally(*doc.engine.bindings, *doc.engine_document);
    ASSERT_FALSE(saved);
    EXPECT_EQ(
        error::to_string(saved.error()),
        "structure du document endommagée ou non prise en charge : enregistrement incrémental "
        "refusé par PDFium");
}

} // namespace
} // namespace quorvane::core::document::signatures
