#include "core/src/xref_guard/salvage.hpp"

#include "core/src/engine/engine_document.hpp"
#include "core/src/engine/engine_lock.hpp"
#include "core/src/engine/pdf_engine.hpp"
#include "core/tests/support/pdf_builder.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace quorvane::core::xref_guard {
namespace {

using quorvane::testing::PdfBuilder;
using quorvane::testing::to_bytes;

std::string bytes_as_text(const std::vector<std::uint8_t>& bytes) {
    return {bytes.begin(), bytes.end()};
}

// Two pages with their content streams, then a large object that a cut
// will interrupt.
std::string two_page_document(std::string_view page5_contents = "/Contents 6 0 R") {
    PdfBuilder b;
    b.add(1, "<< /Type /Catalog /Pages 2 0 R >>");
    b.add(2, "<< /Type /Pages /Kids [5 0 R 3 0 R] /Count 2 >>");
    b.add(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 100] /Contents 4 0 R >>");
    b.add_stream(4, "<< >>", "0 0 1 rg 10 10 50 50 re f");
    b.add(
        5,
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 100] " + std::string(page5_contents) +
            " >>");
    b.add_stream(6, "<< >>", "1 0 0 rg 20 20 30 30 re f");
    b.add(7, "<< /Producer (" + std::string(3000, 'x') + ") >>");
    return b.build("<< /Root 1 0 R /Info 7 0 R >>");
}

std::string cut_inside(const std::string& file, std::string_view marker) {
    return file.substr(0, file.find(marker) + marker.size());
}

std::string tail(std::uint64_t highest, std::string_view kids, std::size_t count) {
    const auto p = std::to_string(highest + 1);
    const auto c = std::to_string(highest + 2);
    return "\n" + p + " 0 obj\n<< /Type /Pages /Kids [" + std::string(kids) + "] /Count " +
           std::to_string(count) + " >>\nendobj\n" + c + " 0 obj\n<< /Type /Catalog /Pages " + p +
           " 0 R >>\nendobj\ntrailer\n<< /Root " + c + " 0 R /Size " + std::to_string(highest + 3) +
           " >>\nstartxref\n0\n%%EOF\n";
}

TEST(Salvage, PreconditionsOnTheEnds) {
    const std::string whole = two_page_document();
    EXPECT_FALSE(salvage_truncated_pdf(to_bytes(whole))); // an intact end is not truncated
    std::string damaged_but_ended = cut_inside(whole, "xxxxx") + "\n%%EOF";
    EXPECT_FALSE(salvage_truncated_pdf(to_bytes(damaged_but_ended)));
    const std::string headless = cut_inside(whole, "xxxxx").substr(whole.find("1 0 obj"));
    EXPECT_FALSE(salvage_truncated_pdf(to_bytes(headless)));
    EXPECT_FALSE(salvage_truncated_pdf({}));
}

TEST(Salvage, CutInLastObjectKeepsWholeObjectsAndAddsATree) {
    const std::string whole = two_page_document();
    const std::string cut = cut_inside(whole, "/Producer (xxx");
    const auto salvaged = salvage_truncated_pdf(to_bytes(cut));
    ASSERT_TRUE(salvaged);
    EXPECT_EQ(salvaged->page_count, 2U);
    const std::size_t last_end = cut.rfind("endobj") + 6;
    // Highest number seen is 7 (its header arrived); /Kids in file order.
    EXPECT_EQ(bytes_as_text(salvaged->bytes), cut.substr(0, last_end) + tail(7, "3 0 R 5 0 R", 2));
}

TEST(Salvage, PageWithCutContentsIsLeftOut) {
    // Page 5's contents are object 8, which comes last and is cut.
    PdfBuilder b;
    b.add(1, "<< /Type /Catalog /Pages 2 0 R >>");
    b.add(2, "<< /Type /Pages /Kids [3 0 R 5 0 R] /Count 2 >>");
    b.add(3, "<< /Type /Page /Parent 2 0 R /Contents 4 0 R >>");
    b.add_stream(4, "<< >>", "0 0 1 rg");
    b.add(5, "<< /Type /Page /Parent 2 0 R /Contents 8 0 R >>");
    b.add_stream(8, "<< >>", std::string(500, '%'));
    const std::string cut = cut_inside(b.build("<< /Root 1 0 R >>"), "%%%%%");
    const auto salvaged = salvage_truncated_pdf(to_bytes(cut));
    ASSERT_TRUE(salvaged);
    EXPECT_EQ(salvaged->page_count, 1U);
    EXPECT_TRUE(bytes_as_text(salvaged->bytes).contains("/Kids [3 0 R] /Count 1"));
    EXPECT_TRUE(
        bytes_as_text(salvaged->bytes).contains("/Contents 8 0 R")); // kept pages only are repaired
}

TEST(Salvage, FallbackKeepsAllPagesAndBlanksMissingReferences) {
    const std::string file = "%PDF-1.7\n"
                             "3 0 obj\n<< /Type /Page /Contents [4 0 R 9 0 R] >>\nendobj\n"
                             "4 0 obj\n<< /Length 0 >>\nstream\n\nendstream\nendobj\n"
                             "5 0 obj\n<< /Type/Page /Contents 10 0 R /Rotate 90 >>\nendobj\n"
                             "9 0 obj\n<< /Length 100 >>\nstream\npartial";
    const auto salvaged = salvage_truncated_pdf(to_bytes(file));
    ASSERT_TRUE(salvaged);
    EXPECT_EQ(salvaged->page_count, 2U);
    const std::string out = bytes_as_text(salvaged->bytes);
    std::string expected = file.substr(0, file.find("9 0 obj") - 1);
    expected.replace(expected.find("9 0 R"), 5, "     ");
    expected.replace(expected.find("/Contents 10 0 R"), 16, std::string(16, ' '));
    EXPECT_EQ(out, expected + tail(10, "3 0 R 5 0 R", 2));
    EXPECT_TRUE(out.contains("/Contents [4 0 R      ]"));
}

TEST(Salvage, AllReferencesMissingInArrayBlanksTheWholeEntry) {
    const std::string file =
        "%PDF-1.7\n"
        "3 0 obj\n<< /Type /Page /Contents [8 0 R 9 0 R] /MediaBox [0 0 1 1] >>\nendobj\n"
        "8 0 obj\n<< /Length 100 >>\nstream\ncut";
    const auto salvaged = salvage_truncated_pdf(to_bytes(file));
    ASSERT_TRUE(salvaged);
    const std::string out = bytes_as_text(salvaged->bytes);
    EXPECT_TRUE(out.contains("<< /Type /Page " + std::string(23, ' ') + " /MediaBox [0 0 1 1] >>"))
        << out;
    EXPECT_EQ(out.find("3 0 obj"), file.find("3 0 obj"));
}

TEST(Salvage, HeadersAndPages) {
    const std::string file =
        "%PDF-1.7\n"
        "3 0 obj\n<< /Type /Page >>\nendobj\n"                // no /Contents: always kept
        "4 0 objx << /Type /Page >> endobj\n"                 // "objx" is no header
        "6 0 obj\n<< /Type /Pages /Kids [3 0 R] >>\nendobj\n" // Pages is not Page
        "7 0 obj\n<< /A << /Type /Page >> >>\nendobj\n"       // nested /Type /Page counts
        "8388607 0 obj\n<< /Ref 9999999 0 R >>\nendobj\n"     // too high to count
        "41 0 obj\n(x)\nendobj\n"
        "12 0 obj\n<< /Cut ";
    const auto salvaged = salvage_truncated_pdf(to_bytes(file));
    ASSERT_TRUE(salvaged);
    EXPECT_EQ(salvaged->page_count, 2U);
    EXPECT_TRUE(bytes_as_text(salvaged->bytes).ends_with(tail(41, "3 0 R 7 0 R", 2)));
}

TEST(Salvage, NoCompletePageGivesNothing) {
    const std::string file =
        "%PDF-1.7\n1 0 obj\n<< /Type /Catalog >>\nendobj\n3 0 obj\n<< /Type /Page ";
    EXPECT_FALSE(salvage_truncated_pdf(to_bytes(file)));
}

TEST(Salvage, XrefKeywordsInKeptBytesAreDisabled) {
    // An earlier revision's table survives inside the kept bytes.
    const std::string file =
        "%PDF-1.7\n3 0 obj\n<< /Type /Page >>\nendobj\nxref\n0 1\n0000000000 65535 f \n"
        "4 0 obj\n(a)\nendobj\n5 0 obj\n(cut";
    const auto salvaged = salvage_truncated_pdf(to_bytes(file));
    ASSERT_TRUE(salvaged);
    const std::string out = bytes_as_text(salvaged->bytes);
    EXPECT_TRUE(out.contains("\nxreF\n0 1\n"));
    EXPECT_EQ(out.find("xref"), out.rfind("startxref") + 5); // only the new trailer's keyword
}

TEST(Salvage, EngineReadsTheSalvagedFile) {
    auto engine = engine::initialize_pdf_engine();
    ASSERT_TRUE(engine) << error::to_string(engine.error());
    const std::string cut = cut_inside(two_page_document(), "/Producer (xxx");
    auto salvaged = salvage_truncated_pdf(to_bytes(cut));
    ASSERT_TRUE(salvaged);
    engine::EngineLockGuard lock = engine::acquire_engine_lock();
    auto loaded = engine::load_document_from_bytes(
        engine->bindings, std::move(salvaged->bytes), std::nullopt);
    ASSERT_TRUE(loaded);
    EXPECT_EQ((*loaded)->page_count(), 2);
}

} // namespace
} // namespace quorvane::core::xref_guard
