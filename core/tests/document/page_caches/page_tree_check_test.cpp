#include "core/src/document/page_caches/page_tree_check.hpp"

#include "core/src/document/page_caches/page_caches.hpp"
#include "core/src/document/signatures/signature_state.hpp"
#include "core/src/object_io/object_io.hpp"
#include "core/tests/document/page_caches/page_ops_test_support.hpp"
#include "core/tests/engine/log_capture.hpp"
#include "core/tests/support/irregular_page_trees.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace quorvane::core::document::page_caches {
namespace {

using quorvane::testing::engine_bytes;
using quorvane::testing::engine_page_widths;
using quorvane::testing::handle_over;
using quorvane::testing::inherited_media_box_pdf;
using quorvane::testing::LogCapture;
using quorvane::testing::PdfBuilder;
using quorvane::testing::shared_annots_pdf;
using quorvane::testing::sized_pages_pdf;

std::expected<void, error::CoreError> check(OpenDocument& doc) {
    engine::EngineLockGuard lock = engine::acquire_engine_lock();
    return verify_page_tree_before_edit(doc);
}

pdf::ObjectLevelDocument reread(const OpenDocument& doc) {
    auto loaded = object_io::load_object_document(engine_bytes(doc), std::nullopt);
    EXPECT_TRUE(loaded);
    return loaded ? std::move(*loaded) : pdf::ObjectLevelDocument{};
}

TEST(VerifyPageTree, ARegularTreeIsNotRewritten) {
    OpenDocument doc = handle_over(sized_pages_pdf(3));
    const LogCapture log(log_target);
    ASSERT_TRUE(check(doc));
    EXPECT_TRUE(doc.page_tree_checked);
    EXPECT_EQ(doc.engine_document->structural_changes.load(), 0U);
    EXPECT_EQ(doc.change_generation.load(), 0U);
    EXPECT_EQ(doc.has_structure_tree->get(), false);
    EXPECT_TRUE(log.lines().empty());
}

TEST(VerifyPageTree, ARegularTreeRecordsItsStructureTree) {
    PdfBuilder b;
    b.add(1, "<< /Type /Catalog /Pages 2 0 R /StructTreeRoot 4 0 R >>");
    b.add(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    b.add(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] >>");
    b.add(4, "<< /Type /StructTreeRoot >>");
    OpenDocument doc = handle_over(b.build("<< /Root 1 0 R >>"));
    ASSERT_TRUE(check(doc));
    EXPECT_EQ(doc.has_structure_tree->get(), true);
}

TEST(VerifyPageTree, ACheckedHandleReturnsAtOnce) {
    // The tree is irregular, but the handle says it was checked already.
    OpenDocument doc = handle_over(inherited_media_box_pdf());
    doc.page_tree_checked = true;
    const LogCapture log(log_target);
    ASSERT_TRUE(check(doc));
    EXPECT_EQ(doc.engine_document->structural_changes.load(), 0U);
    EXPECT_TRUE(log.lines().empty());
    EXPECT_FALSE(doc.has_structure_tree->is_set());
}

TEST(VerifyPageTree, InheritedBoxesAreCopiedOntoFlattenedPages) {
    OpenDocument doc = handle_over(inherited_media_box_pdf());
    const std::vector<float> widths = engine_page_widths(doc);
    doc.page_user_units->set({1, 1, 1});
    const LogCapture log(log_target);
    ASSERT_TRUE(check(doc));
    EXPECT_TRUE(
        log.contains("warning arbre des pages non conforme : reconstruction avant modification"));
    EXPECT_EQ(engine_page_widths(doc), widths);
    EXPECT_EQ(doc.engine_document->structural_changes.load(), 1U);
    EXPECT_EQ(doc.change_generation.load(), 1U);
    EXPECT_TRUE(doc.page_tree_checked);
    EXPECT_FALSE(doc.page_user_units->is_set());
    // The pages the engine shows did not change: no edit is recorded.
    EXPECT_FALSE(doc.modified);
    EXPECT_EQ(doc.edit_counter, 0U);

    const pdf::ObjectLevelDocument rewritten = reread(doc);
    const object_io::PageTreeReading reading = object_io::page_tree_page_ids(rewritten.document);
    EXPECT_TRUE(reading.consistent);
    EXPECT_FALSE(reading.inherits);
    EXPECT_EQ(reading.intermediate_nodes.size(), 1U);
    ASSERT_EQ(reading.pages.size(), 3U);
    for (const object_io::PageEntry& entry : reading.pages) {
        const auto& page = std::get<object_io::PageRecord>(entry);
        EXPECT_TRUE((*rewritten.document.get_dictionary(page.id))->has("MediaBox"));
    }
}

TEST(VerifyPageTree, SharedAnnotationArraysAreCopiedPerPage) {
    OpenDocument doc = handle_over(shared_annots_pdf());
    const LogCapture log(log_target);
    ASSERT_TRUE(check(doc));
    EXPECT_TRUE(
        log.contains("info tableaux /Annots partagés entre pages : copiés avant modification"));
    EXPECT_EQ(doc.engine_document->structural_changes.load(), 1U);
    EXPECT_EQ(engine_page_widths(doc), (std::vector<float>{100, 200}));

    const pdf::ObjectLevelDocument rewritten = reread(doc);
    const object_io::PageTreeReading reading = object_io::page_tree_page_ids(rewritten.document);
    EXPECT_FALSE(reading.shared_annots);
    ASSERT_EQ(reading.pages.size(), 2U);
    for (const object_io::PageEntry& entry : reading.pages) {
        const auto& page = std::get<object_io::PageRecord>(entry);
        const pdf::Object* annots = (*rewritten.document.get_dictionary(page.id))->get("Annots");
        ASSERT_NE(annots, nullptr);
        auto resolved = rewritten.document.dereference(*annots);
        ASSERT_TRUE(resolved);
        auto array = resolved->object->as_array();
        ASSERT_TRUE(array);
        EXPECT_EQ((*array)->items.size(), 1U); // the annotation itself stays shared
    }
}

TEST(VerifyPageTree, APageNoReaderCanParseStopsTheCheck) {
    // The engine counts a listed page it cannot parse but cannot measure it;
    // the object layer cannot read it either. (Both read page trees alike, so
    // the engine never shows a readable page that the object layer misses.)
    PdfBuilder b;
    b.add(1, "<< /Type /Catalog /Pages 2 0 R >>");
    b.add(2, "<< /Type /Pages /Kids [3 0 R 4 0 R 9 0 R 5 0 R 6 0 R] /Count 5 >>");
    for (int page : {3, 4, 5, 6}) {
        b.add(page, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] >>");
    }
    b.add(9, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] (never closed");
    OpenDocument doc = handle_over(b.build("<< /Root 1 0 R >>"));
    ASSERT_EQ(engine_page_widths(doc).size(), 5U);
    auto result = check(doc);
    ASSERT_FALSE(result);
    EXPECT_TRUE(result.error().is<error::EngineFailure>()) << error::to_string(result.error());
    EXPECT_FALSE(doc.page_tree_checked);
    EXPECT_EQ(doc.engine_document->structural_changes.load(), 0U);
}

TEST(VerifyPageTree, ARebuiltSignedDocumentLosesItsSignaturesOnce) {
    OpenDocument doc = handle_over(inherited_media_box_pdf());
    doc.signature_state = {signatures::SignatureTag::Signed, 1234};
    const LogCapture log("quorvane_core::document::signatures");
    ASSERT_TRUE(check(doc));
    EXPECT_EQ(doc.signature_state.tag, signatures::SignatureTag::Lost);
    EXPECT_EQ(doc.signature_state.signed_length, 1234U);
    const auto lines = log.lines();
    EXPECT_EQ(
        std::count(
            lines.begin(),
            lines.end(),
            "info document signé réécrit : les signatures ne survivront pas à l'enregistrement\n"),
        1);
}

TEST(EnginePageSizes, TheCountMustMatch) {
    OpenDocument doc = handle_over(sized_pages_pdf(3));
    engine::EngineLockGuard lock = engine::acquire_engine_lock();
    const engine::LoadedPdfiumDocument& loaded = doc.engine_document->document();
    auto sizes = engine_page_sizes(loaded, 3);
    ASSERT_TRUE(sizes);
    EXPECT_EQ(*sizes, (std::vector<engine::PageSize>{{100, 200}, {110, 200}, {120, 200}}));
    auto wrong = engine_page_sizes(loaded, 4);
    ASSERT_FALSE(wrong);
    EXPECT_EQ(
        error::to_string(wrong.error()),
        "structure du document endommagée ou non prise en charge : nombre de pages inattendu");
}

TEST(SelectFirstPages, TakesTheFirstReadablePages) {
    object_io::PageTreeReading reading;
    const auto page = [](std::uint32_t n) {
        return object_io::PageRecord{pdf::ObjectId{n, 0}, {}};
    };
    reading.pages = {page(3), page(4), object_io::MissingPage{}, page(5)};
    auto two = select_first_pages(reading, 2);
    ASSERT_TRUE(two);
    EXPECT_EQ(*two, (std::vector<object_io::PageRecord>{page(3), page(4)}));

    // Only two of the first three are readable.
    auto three = select_first_pages(reading, 3);
    ASSERT_FALSE(three);
    EXPECT_EQ(
        error::to_string(three.error()),
        "structure du document endommagée ou non prise en charge : arbre des pages illisible "
        "(2 pages retrouvées sur 3)");
    auto five = select_first_pages(reading, 5);
    ASSERT_FALSE(five);
    EXPECT_NE(error::to_string(five.error()).find("(3 pages retrouvées sur 5)"), std::string::npos);
}

} // namespace
} // namespace quorvane::core::document::page_caches
