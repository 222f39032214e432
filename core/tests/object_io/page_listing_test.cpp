#include "core/src/object_io/page_listing.hpp"

#include "core/src/object_io/page_tree.hpp"
#include "core/src/object_io/pruning.hpp"
#include "core/tests/object_io/object_io_test_support.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quorvane::core::object_io {
namespace {

using testing::build_document;
using testing::numbers_of;
using testing::ref;

// ---- prune_unreachable_objects ----------------------------------------------------------------

TEST(PruneUnreachableObjects, KeepsWhatTheTrailerReaches) {
    quorvane::testing::PdfBuilder builder;
    builder.add(1, "<< /Type /Catalog /Pages 2 0 R >>");
    builder.add(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    // The page's /Parent points back to its node: a cycle, visited once.
    builder.add(
        3,
        "<< /Type /Page /Parent 2 0 R /Contents 4 0 R /Resources << /XObject << "
        "/Fm1 5 0 R >> /Font << /F9 40 0 R >> >> >>");
    builder.add_stream(4, "<< >>", "q /Fm1 Do 9 0 R Q");
    // A form whose font is reached only through the stream's dictionary.
    builder.add_stream(
        5,
        "<< /Type /XObject /Subtype /Form /Resources << /Font << /F1 6 0 R >> >> >>",
        "BT /F1 1 Tf ET");
    builder.add(6, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
    builder.add(7, "<< /Producer (tests) >>");
    builder.add_stream(8, "<< /Type /XRef /Size 9 /W [1 1 1] >>", "");
    builder.add(9, "<< /Named /OnlyInContent >>"); // named only inside content bytes
    builder.add(10, "<< /Orphan true /Also 11 0 R >>");
    builder.add(11, "[10 0 R]");
    pdf::Document document =
        testing::parse_document(builder.build("<< /Root 1 0 R /Info 7 0 R >>"));
    document.trailer.set("Prev", std::int64_t{17});
    document.trailer.set("XRefStm", std::int64_t{640});
    document.trailer.set("Old", ref(8));

    EXPECT_EQ(prune_unreachable_objects(document), 4u);
    std::vector<std::string> keys;
    for (const auto& [key, value] : document.trailer) {
        keys.push_back(key);
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"Root", "Info"}));
    std::vector<std::uint32_t> kept;
    for (const auto& [id, object] : document.objects) {
        kept.push_back(id.number);
    }
    EXPECT_EQ(kept, (std::vector<std::uint32_t>{1, 2, 3, 4, 5, 6, 7}));
}

TEST(PruneUnreachableObjects, WithoutRootOnlyInfoEncryptAndIdReach) {
    pdf::Document document;
    document.set_object(ref(1), pdf::Dictionary{});
    document.set_object(ref(2), pdf::Object{ref(3)});
    document.set_object(ref(3), pdf::Object{std::int64_t{1}});
    document.set_object(ref(4), pdf::String{"id"});
    document.set_object(pdf::ObjectId{2, 1}, pdf::Object{}); // same number, other generation
    document.trailer.set("Info", ref(2));
    document.trailer.set("ID", pdf::Array{{ref(4)}});
    EXPECT_EQ(prune_unreachable_objects(document), 2u);
    EXPECT_EQ(document.find(ref(1)), nullptr);
    EXPECT_EQ(document.find(pdf::ObjectId{2, 1}), nullptr);
    EXPECT_NE(document.find(ref(3)), nullptr);
    EXPECT_NE(document.find(ref(4)), nullptr);
}

TEST(PruneUnreachableObjects, EmptyTrailerRemovesEverything) {
    pdf::Document document;
    document.set_object(ref(1), pdf::Dictionary{});
    document.set_object(ref(2), pdf::Dictionary{});
    EXPECT_EQ(prune_unreachable_objects(document), 2u);
    EXPECT_TRUE(document.objects.empty());
    EXPECT_EQ(prune_unreachable_objects(document), 0u);
}

// ---- collect_page_tree_object_ids -------------------------------------------------------------

TEST(CollectPageTreeObjectIds, ListsThePagesAsTheTreeNamesThem) {
    const pdf::Document document = build_document(
        {{1, "<< /Type /Catalog /Pages 2 0 R >>"},
         {2, "<< /Type /Pages /Kids [5 0 R 3 0 R 3 0 R 9 0 R (x) 6 0 R 8 0 R] /Count 9 >>"},
         {5, "<< /Type /Pages /Kids 7 0 R >>"},
         {7, "[4 0 R 2 0 R]"},
         {3, "<< /Type /Page >>"},
         {4, "<< /Type /Page >>"},
         {6, "<< /Type /Pages /Kids /NotAnArray >>"},
         {8, "<< /Type /Page /Length 0 >>\nstream\n\nendstream"}},
        "<< /Root 1 0 R >>");
    auto pages = collect_page_tree_object_ids(document);
    ASSERT_TRUE(pages.has_value());
    // 3 is named twice and listed twice, as the engine reads it; 9 is absent
    // and (x) no dictionary; 6 is a node without an array of kids; the page
    // stored as a stream (8) is read through its dictionary.
    EXPECT_EQ(numbers_of(*pages), (std::vector<std::uint32_t>{4, 3, 3, 8}));
    EXPECT_EQ(
        page_records_of(page_tree_page_ids(document).pages).size(), pages->size());
}

TEST(CollectPageTreeObjectIds, RootWithoutKidsIsTheOnlyPage) {
    const pdf::Document document = build_document(
        {{1, "<< /Type /Catalog /Pages 2 0 R >>"}, {2, "<< /Type /Page /MediaBox [0 0 1 1] >>"}},
        "<< /Root 1 0 R >>");
    auto pages = collect_page_tree_object_ids(document);
    ASSERT_TRUE(pages.has_value());
    EXPECT_EQ(numbers_of(*pages), (std::vector<std::uint32_t>{2}));
}

TEST(CollectPageTreeObjectIds, Failures) {
    struct Row {
        std::string_view name;
        std::vector<std::pair<int, std::string>> objects;
        std::string trailer;
        std::string text;
    };
    const std::vector<Row> rows = {
        {"pages_direct",
         {{1, "<< /Type /Catalog /Pages << /Kids [] >> >>"}},
         "<< /Root 1 0 R >>",
         "object has wrong type; expected type Reference but found type Dictionary"},
        {"pages_missing",
         {{1, "<< /Type /Catalog >>"}},
         "<< /Root 1 0 R >>",
         "missing required dictionary key \"Pages\""},
        {"catalog_missing", {{2, "<< >>"}}, "<< /Root 1 0 R >>", "object ID 1 0 not found"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto pages = collect_page_tree_object_ids(build_document(row.objects, row.trailer));
        ASSERT_FALSE(pages.has_value());
        EXPECT_EQ(pages.error().message(), row.text);
    }
}

// ---- page_annotation_dictionaries -------------------------------------------------------------

TEST(PageAnnotationDictionaries, FollowsReferencesAndSkipsOtherValues) {
    const pdf::Document document = build_document(
        {{3, "<< /Type /Page /Annots [null 10 0 R << /Subtype /Link >> 11 0 R 12 0 R 99 0 R] >>"},
         {4, "<< /Type /Page /Annots 13 0 R >>"},
         {5, "<< /Type /Page /Annots 14 0 R >>"},
         {6, "<< /Type /Page >>"},
         {7, "[1 2]"},
         {10, "<< /Subtype /Text >>"},
         {11, "15 0 R"},
         {12, "(not an annotation)"},
         {13, "[10 0 R]"},
         {14, "<< /Not /AnArray >>"},
         {15, "<< /Subtype /Square >>"}},
        "<< >>");
    struct Row {
        std::uint32_t page;
        std::vector<std::string> subtypes;
    };
    const std::vector<Row> rows = {
        {3, {"Text", "Link", "Square"}}, {4, {"Text"}}, {5, {}}, {6, {}}, {7, {}}, {8, {}}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.page);
        std::vector<std::string> subtypes;
        for (const pdf::Dictionary* annotation :
             page_annotation_dictionaries(document, ref(row.page))) {
            subtypes.emplace_back(annotation->get("Subtype")->as_name().value());
        }
        EXPECT_EQ(subtypes, row.subtypes);
    }
}

} // namespace
} // namespace quorvane::core::object_io
