#include "core/src/object_io/page_tree.hpp"

#include "core/src/error/core_error.hpp"
#include "core/src/pdf/writer_full.hpp"
#include "core/tests/object_io/object_io_test_support.hpp"
#include "core/tests/pdf/writer_qpdf.hpp"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace quorvane::core::object_io {
namespace {

using testing::build_document;
using testing::describe_pages;
using testing::numbers_of;
using testing::ref;

// ---- reading ----------------------------------------------------------------------------------

struct ReadCase {
    std::string_view name;
    std::vector<std::pair<int, std::string>> objects;
    std::vector<std::string> pages;                // describe_pages
    std::vector<std::uint32_t> intermediate_nodes; // numbers
    bool consistent = true;
    bool inherits = false;
    bool shared_annots = false;
};

const std::string catalog = "<< /Type /Catalog /Pages 2 0 R >>";

std::vector<ReadCase> read_cases() {
    return {
        {"regular_flat_tree",
         {{1, catalog},
          {2, "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 /MediaBox [0 0 10 10] >>"},
          {3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 5 5] >>"},
          {4, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 5 5] >>"}},
         {"3", "4"},
         {2},
         true},
        {"two_levels_inherit_mediabox_and_rotate",
         {{1, catalog},
          {2, "<< /Type /Pages /Kids [5 0 R] /Count 2 >>"},
          {5,
           "<< /Type /Pages /Parent 2 0 R /Kids [3 0 R 4 0 R] /Count 2 /MediaBox [0 0 9 9] "
           "/Rotate 90 >>"},
          {3, "<< /Type /Page /Parent 5 0 R >>"},
          {4, "<< /Type /Page /Parent 5 0 R >>"}},
         {"3:MediaBox,Rotate", "4:MediaBox,Rotate"},
         {2, 5},
         true,
         true},
        {"own_attribute_not_inherited",
         {{1, catalog},
          {2, "<< /Type /Pages /Kids [3 0 R] /Count 1 /Rotate 90 /Resources << >> >>"},
          {3, "<< /Type /Page /Parent 2 0 R /Rotate 180 >>"}},
         {"3:Resources"},
         {2},
         true,
         true},
        {"inherited_values_in_attribute_order",
         {{1, catalog},
          {2,
           "<< /Type /Pages /Kids [3 0 R] /Count 1 /Rotate 90 /CropBox [0 0 1 1] "
           "/MediaBox [0 0 2 2] /Resources << >> >>"},
          {3, "<< /Type /Page /Parent 2 0 R >>"}},
         {"3:Resources,MediaBox,CropBox,Rotate"},
         {2},
         true,
         true},
        {"count_too_large",
         {{1, catalog},
          {2, "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 3 >>"},
          {3, "<< /Type /Page /Parent 2 0 R >>"},
          {4, "<< /Type /Page /Parent 2 0 R >>"}},
         {"3", "4"},
         {2},
         false},
        {"count_missing",
         {{1, catalog},
          {2, "<< /Type /Pages /Kids [3 0 R] >>"},
          {3, "<< /Type /Page /Parent 2 0 R >>"}},
         {"3"},
         {2},
         false},
        {"intermediate_node_twice",
         {{1, catalog},
          {2, "<< /Type /Pages /Kids [5 0 R 5 0 R] /Count 1 >>"},
          {5, "<< /Type /Pages /Parent 2 0 R /Kids [3 0 R] /Count 1 >>"},
          {3, "<< /Type /Page /Parent 5 0 R >>"}},
         {"3"},
         {2, 5},
         false},
        {"page_twice",
         {{1, catalog},
          {2, "<< /Type /Pages /Kids [3 0 R 3 0 R] /Count 2 >>"},
          {3, "<< /Type /Page /Parent 2 0 R >>"}},
         {"3", "3"},
         {2},
         false},
        {"page_without_type",
         {{1, catalog},
          {2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>"},
          {3, "<< /Parent 2 0 R /MediaBox [0 0 1 1] >>"}},
         {"3"},
         {2},
         false},
        {"missing_stream_and_direct_kids",
         {{1, catalog},
          {2, "<< /Type /Pages /Kids [9 0 R 4 0 R << /Type /Page >> 3 0 R] /Count 4 >>"},
          {3, "<< /Type /Page /Parent 2 0 R >>"},
          {4, "<< /Type /Page /Length 0 >>\nstream\n\nendstream"}},
         // A page stored as a stream is read through its dictionary, as the
         // engine reads it; a direct page has no id to list (loading gives it one).
         {"-", "4", "-", "3"},
         {2},
         false},
        {"kid_naming_its_node",
         {{1, catalog},
          {2, "<< /Type /Pages /Kids [2 0 R 3 0 R] /Count 1 >>"},
          {3, "<< /Type /Page /Parent 2 0 R >>"}},
         {"3"},
         {2},
         false},
        {"cycle_back_to_root",
         {{1, catalog},
          {2, "<< /Type /Pages /Kids [5 0 R] /Count 1 >>"},
          {5, "<< /Type /Pages /Parent 2 0 R /Kids [2 0 R 3 0 R] /Count 1 >>"},
          {3, "<< /Type /Page /Parent 5 0 R >>"}},
         {"3"},
         {2, 5},
         false},
        {"wrong_parent",
         {{1, catalog},
          {2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>"},
          {3, "<< /Type /Page /Parent 7 0 R >>"}},
         {"3"},
         {2},
         false},
        {"node_without_pages_type",
         {{1, catalog},
          {2, "<< /Kids [3 0 R] /Count 1 >>"},
          {3, "<< /Type /Page /Parent 2 0 R >>"}},
         {"3"},
         {2},
         false},
        {"kids_through_reference",
         {{1, catalog},
          {2, "<< /Type /Pages /Kids 6 0 R /Count 1 >>"},
          {6, "[3 0 R]"},
          {3, "<< /Type /Page /Parent 2 0 R >>"}},
         {"3"},
         {2},
         true},
        {"intermediate_without_kids_array",
         {{1, catalog},
          {2, "<< /Type /Pages /Kids [5 0 R 3 0 R] /Count 1 >>"},
          {5, "<< /Type /Pages /Parent 2 0 R /Kids 42 /Count 0 >>"},
          {3, "<< /Type /Page /Parent 2 0 R >>"}},
         {"3"},
         {2, 5},
         false},
        {"shared_annots",
         {{1, catalog},
          {2, "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 >>"},
          {3, "<< /Type /Page /Parent 2 0 R /Annots 12 0 R >>"},
          {4, "<< /Type /Page /Parent 2 0 R /Annots 12 0 R >>"},
          {12, "[]"}},
         {"3", "4"},
         {2},
         true,
         false,
         true},
        {"pages_direct_dictionary",
         {{1, "<< /Type /Catalog /Pages << /Type /Pages /Kids [] /Count 0 >> >>"}},
         {},
         {},
         false},
        {"pages_missing_object", {{1, catalog}}, {}, {}, false},
        {"root_with_parent",
         {{1, catalog},
          {2, "<< /Type /Pages /Parent 1 0 R /Kids [3 0 R] /Count 1 >>"},
          {3, "<< /Type /Page /Parent 2 0 R >>"}},
         {"3"},
         {2},
         false},
        {"root_without_kids_is_the_page",
         {{1, catalog}, {2, "<< /Type /Page /MediaBox [0 0 3 3] >>"}},
         {"2"},
         {},
         false},
    };
}

void PrintTo(const ReadCase& c, std::ostream* os) {
    *os << c.name;
}

class PageTreeRead : public ::testing::TestWithParam<ReadCase> {};

TEST_P(PageTreeRead, RecordsPagesNodesAndVerdict) {
    const ReadCase& c = GetParam();
    const pdf::Document document = build_document(c.objects, "<< /Root 1 0 R >>");
    const pdf::Document before = document;
    const PageTreeReading reading = page_tree_page_ids(document);
    EXPECT_EQ(describe_pages(reading.pages), c.pages);
    EXPECT_EQ(numbers_of(reading.intermediate_nodes), c.intermediate_nodes);
    EXPECT_EQ(reading.consistent, c.consistent);
    EXPECT_EQ(reading.inherits, c.inherits);
    EXPECT_EQ(reading.shared_annots, c.shared_annots);
    EXPECT_EQ(document.objects, before.objects); // reading changes nothing
}

INSTANTIATE_TEST_SUITE_P(
    ObjectIo, PageTreeRead, ::testing::ValuesIn(read_cases()), [](const auto& p) {
        return std::string(p.param.name);
    });

TEST(PageTreeRead, InheritedValueComesFromTheNearestAncestor) {
    const pdf::Document document = build_document(
        {{1, catalog},
         {2, "<< /Type /Pages /Kids [5 0 R] /Count 1 /Rotate 90 /MediaBox [0 0 1 1] >>"},
         {5, "<< /Type /Pages /Parent 2 0 R /Kids [3 0 R] /Count 1 /Rotate 270 >>"},
         {3, "<< /Type /Page /Parent 5 0 R >>"}},
        "<< /Root 1 0 R >>");
    const PageTreeReading reading = page_tree_page_ids(document);
    ASSERT_EQ(reading.pages.size(), 1u);
    const auto& page = std::get<PageRecord>(reading.pages[0]);
    EXPECT_EQ(*page.inherited.get("Rotate"), pdf::Object{std::int64_t{270}});
    EXPECT_EQ(
        *page.inherited.get("MediaBox")->as_array().value(),
        (pdf::Array{{std::int64_t{0}, std::int64_t{0}, std::int64_t{1}, std::int64_t{1}}}));
}

// A chain of intermediate nodes `levels` deep (the root is level 0) with one
// page under the deepest node.
pdf::Document deep_tree(std::uint32_t levels) {
    pdf::Document document;
    pdf::Dictionary catalog_dict;
    catalog_dict.set("Type", pdf::Name{"Catalog"});
    catalog_dict.set("Pages", ref(2));
    document.set_object(ref(1), catalog_dict);
    document.trailer.set("Root", ref(1));
    const std::uint32_t first = 2;
    for (std::uint32_t level = 0; level <= levels; ++level) {
        const std::uint32_t number = first + level;
        pdf::Dictionary node;
        node.set("Type", pdf::Name{level == levels ? "Page" : "Pages"});
        if (level > 0) {
            node.set("Parent", ref(number - 1));
        }
        if (level < levels) {
            node.set("Kids", pdf::Array{{ref(number + 1)}});
            node.set("Count", std::int64_t{1});
        }
        document.set_object(ref(number), std::move(node));
    }
    return document;
}

TEST(PageTreeRead, StopsDescendingAtDepth1024) {
    struct Row {
        std::string_view name;
        std::uint32_t levels; // depth of the page
        std::size_t pages;
        bool consistent;
    };
    const Row rows[] = {
        {"deepest_node_at_1023", 1024, 1, true},
        {"node_at_1024_skipped", 1025, 0, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const PageTreeReading reading = page_tree_page_ids(deep_tree(row.levels));
        EXPECT_EQ(reading.pages.size(), row.pages);
        EXPECT_EQ(reading.consistent, row.consistent);
    }
}

// ---- fix-ups ----------------------------------------------------------------------------------

TEST(FlattenInheritedPageAttributes, CopiesOnlyWhatThePageLacks) {
    pdf::Document document = build_document(
        {{1, catalog},
         {2, "<< /Type /Pages /Kids [5 0 R] /Count 2 >>"},
         {5,
          "<< /Type /Pages /Parent 2 0 R /Kids [3 0 R 4 0 R] /Count 2 /MediaBox [0 0 9 9] "
          "/Rotate 90 >>"},
         {3, "<< /Type /Page /Parent 5 0 R >>"},
         {4, "<< /Type /Page /Parent 5 0 R /Rotate 180 >>"}},
        "<< /Root 1 0 R >>");
    PageTreeReading reading = page_tree_page_ids(document);
    std::vector<PageRecord> records = page_records_of(reading.pages);
    // A map may name a key the page gained since the walk: the page's value stays.
    records[1].inherited.set("Rotate", std::int64_t{90});
    flatten_inherited_page_attributes(document, records);

    const pdf::Dictionary& p3 = *document.get_dictionary(ref(3)).value();
    const pdf::Dictionary& p4 = *document.get_dictionary(ref(4)).value();
    EXPECT_EQ(*p3.get("Rotate"), pdf::Object{std::int64_t{90}});
    EXPECT_TRUE(p3.has("MediaBox"));
    EXPECT_EQ(*p4.get("Rotate"), pdf::Object{std::int64_t{180}});
    EXPECT_TRUE(p4.has("MediaBox"));
    EXPECT_TRUE(records[0].inherited.empty()); // consumed
}

TEST(FlattenInheritedPageAttributes, LeavesNonDictionaryPagesAlone) {
    pdf::Document document;
    document.set_object(ref(3), pdf::Object{std::int64_t{7}});
    pdf::Dictionary map;
    map.set("Rotate", std::int64_t{90});
    std::vector<PageRecord> records{{ref(3), map}, {ref(4), map}};
    flatten_inherited_page_attributes(document, records);
    EXPECT_EQ(*document.find(ref(3)), pdf::Object{std::int64_t{7}});
    EXPECT_EQ(document.find(ref(4)), nullptr);
}

TEST(UnsharePageAnnotationArrays, SharedReferenceBecomesDirectCopies) {
    pdf::Document document = build_document(
        {{1, catalog},
         {2, "<< /Type /Pages /Kids [3 0 R 4 0 R 5 0 R 6 0 R] /Count 4 >>"},
         {3, "<< /Type /Page /Parent 2 0 R /Annots 12 0 R >>"},
         {4, "<< /Type /Page /Parent 2 0 R /Annots 12 0 R >>"},
         {5, "<< /Type /Page /Parent 2 0 R /Annots [20 0 R] >>"},
         {6, "<< /Type /Page /Parent 2 0 R /Annots 13 0 R >>"},
         {12, "[20 0 R 21 0 R]"},
         {13, "[21 0 R]"},
         {20, "<< /Type /Annot /Subtype /Text >>"},
         {21, "<< /Type /Annot /Subtype /Square >>"}},
        "<< /Root 1 0 R >>");
    const pdf::Object shared_annots{pdf::Array{{ref(20), ref(21)}}};
    unshare_page_annotation_arrays(document, std::vector{ref(3), ref(4), ref(5), ref(6)});
    EXPECT_EQ(*document.get_dictionary(ref(3)).value()->get("Annots"), shared_annots);
    EXPECT_EQ(*document.get_dictionary(ref(4)).value()->get("Annots"), shared_annots);
    EXPECT_EQ(
        *document.get_dictionary(ref(5)).value()->get("Annots"),
        pdf::Object{pdf::Array{{ref(20)}}});
    EXPECT_EQ(*document.get_dictionary(ref(6)).value()->get("Annots"), pdf::Object{ref(13)});
    EXPECT_NE(document.find(ref(12)), nullptr); // the old array object stays
}

TEST(UnsharePageAnnotationArrays, SharedReferenceToNoArrayGivesEmptyArrays) {
    pdf::Document document = build_document(
        {{3, "<< /Type /Page /Annots 12 0 R >>"},
         {4, "<< /Type /Page /Annots 12 0 R >>"},
         {12, "<< /Not /AnArray >>"}},
        "<< >>");
    unshare_page_annotation_arrays(document, std::vector{ref(3), ref(4), ref(9)});
    EXPECT_EQ(*document.get_dictionary(ref(3)).value()->get("Annots"), pdf::Object{pdf::Array{}});
    EXPECT_EQ(*document.get_dictionary(ref(4)).value()->get("Annots"), pdf::Object{pdf::Array{}});
}

TEST(StreamObjectToDictionary, KeepsOnlyTheDictionaryEntries) {
    quorvane::testing::PdfBuilder builder;
    builder.add_stream(
        5, "<< /Type /Page /Filter /FlateDecode /DecodeParms << >> /Rotate 90 >>", "xx");
    builder.add(6, "<< /Type /Page >>");
    pdf::Document document = testing::parse_document(builder.build("<< >>"));
    stream_object_to_dictionary(document, ref(5));
    stream_object_to_dictionary(document, ref(6));
    stream_object_to_dictionary(document, ref(7));
    pdf::Dictionary expected;
    expected.set("Type", pdf::Name{"Page"});
    expected.set("Rotate", std::int64_t{90});
    EXPECT_EQ(*document.find(ref(5)), pdf::Object{expected});
    pdf::Dictionary six;
    six.set("Type", pdf::Name{"Page"});
    EXPECT_EQ(*document.find(ref(6)), pdf::Object{six});
    EXPECT_EQ(document.find(ref(7)), nullptr);
}

// ---- rebuild ----------------------------------------------------------------------------------

std::vector<std::pair<int, std::string>> three_pages_two_levels() {
    return {
        {1, catalog},
        {2, "<< /Type /Pages /Kids [5 0 R 4 0 R] /Count 3 /Resources << /Font << >> >> >>"},
        {5, "<< /Type /Pages /Parent 2 0 R /Kids [3 0 R 6 0 R] /Count 2 /MediaBox [0 0 50 60] >>"},
        {3, "<< /Type /Page /Parent 5 0 R >>"},
        {6, "<< /Type /Page /Parent 5 0 R /MediaBox [0 0 7 7] >>"},
        {4, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 8 8] >>"},
    };
}

TEST(RepairPageTreeStructure, TwoLevelTreeBecomesOneFlatNode) {
    pdf::Document document = build_document(three_pages_two_levels(), "<< /Root 1 0 R >>");
    const std::uint32_t root_number = document.max_id + 1;
    const PageTreeReading reading = page_tree_page_ids(document);
    ASSERT_TRUE(reading.consistent);
    ASSERT_TRUE(repair_page_tree_structure(
                    document, page_records_of(reading.pages), reading.intermediate_nodes)
                    .has_value());

    const pdf::Dictionary& root = *document.get_dictionary(ref(root_number)).value();
    EXPECT_EQ(*root.get("Type"), pdf::Object{pdf::Name{"Pages"}});
    EXPECT_EQ(*root.get("Kids"), testing::ref_array({3, 6, 4}));
    EXPECT_EQ(*root.get("Count"), pdf::Object{std::int64_t{3}});
    EXPECT_EQ(*document.catalog().value()->get("Pages"), pdf::Object{ref(root_number)});
    EXPECT_EQ(document.find(ref(2)), nullptr);
    EXPECT_EQ(document.find(ref(5)), nullptr);
    for (std::uint32_t page : {3u, 6u, 4u}) {
        SCOPED_TRACE(page);
        const pdf::Dictionary& dict = *document.get_dictionary(ref(page)).value();
        EXPECT_EQ(*dict.get("Parent"), pdf::Object{ref(root_number)});
        EXPECT_TRUE(dict.has("Resources")); // inherited from the old root
    }
    EXPECT_EQ(
        *document.get_dictionary(ref(3)).value()->get("MediaBox"),
        (pdf::Object{
            pdf::Array{{std::int64_t{0}, std::int64_t{0}, std::int64_t{50}, std::int64_t{60}}}}));
    EXPECT_EQ(
        *document.get_dictionary(ref(6)).value()->get("MediaBox"),
        (pdf::Object{
            pdf::Array{{std::int64_t{0}, std::int64_t{0}, std::int64_t{7}, std::int64_t{7}}}}));

    const PageTreeReading after = page_tree_page_ids(document);
    EXPECT_TRUE(after.consistent);
    EXPECT_FALSE(after.inherits);
    EXPECT_EQ(describe_pages(after.pages), (std::vector<std::string>{"3", "6", "4"}));
}

TEST(RepairPageTreeStructure, PageListedTwiceIsCopiedUnderANewNumber) {
    pdf::Document document = build_document(
        {{1, catalog},
         {2, "<< /Type /Pages /Kids [3 0 R 3 0 R] /Count 2 >>"},
         {3, "<< /Type /Page /Parent 2 0 R /Kids [] /Count 0 /MediaBox [0 0 1 1] >>"}},
        "<< /Root 1 0 R >>");
    const std::vector<PageRecord> records{{ref(3), {}}, {ref(3), {}}};
    ASSERT_TRUE(repair_page_tree_structure(document, records, std::vector{ref(2)}).has_value());
    // Root reserved as 4, the copy takes 5.
    const pdf::Dictionary& root = *document.get_dictionary(ref(4)).value();
    EXPECT_EQ(*root.get("Kids"), testing::ref_array({3, 5}));
    EXPECT_EQ(*root.get("Count"), pdf::Object{std::int64_t{2}});
    EXPECT_EQ(*document.find(ref(3)), *document.find(ref(5)));
    const pdf::Dictionary& page = *document.get_dictionary(ref(3)).value();
    EXPECT_FALSE(page.has("Kids"));
    EXPECT_FALSE(page.has("Count"));
    EXPECT_EQ(*page.get("Type"), pdf::Object{pdf::Name{"Page"}});
}

TEST(RepairPageTreeStructure, EmptyOldNodeListKeepsOldNodes) {
    pdf::Document document = build_document(three_pages_two_levels(), "<< /Root 1 0 R >>");
    const PageTreeReading reading = page_tree_page_ids(document);
    ASSERT_TRUE(
        repair_page_tree_structure(document, page_records_of(reading.pages), {}).has_value());
    EXPECT_NE(document.find(ref(2)), nullptr);
    EXPECT_NE(document.find(ref(5)), nullptr);
}

TEST(RepairPageTreeStructure, SharedAnnotsAreUnsharedInTheNewTree) {
    pdf::Document document = build_document(
        {{1, catalog},
         {2, "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 >>"},
         {3, "<< /Type /Page /Parent 2 0 R /Annots 12 0 R >>"},
         {4, "<< /Type /Page /Parent 2 0 R /Annots 12 0 R >>"},
         {12, "[20 0 R]"},
         {20, "<< /Subtype /Text >>"}},
        "<< /Root 1 0 R >>");
    const PageTreeReading reading = page_tree_page_ids(document);
    ASSERT_TRUE(reading.shared_annots);
    ASSERT_TRUE(repair_page_tree_structure(
                    document, page_records_of(reading.pages), reading.intermediate_nodes)
                    .has_value());
    EXPECT_FALSE(page_tree_page_ids(document).shared_annots);
    EXPECT_EQ(
        *document.get_dictionary(ref(4)).value()->get("Annots"),
        pdf::Object{pdf::Array{{ref(20)}}});
}

TEST(RepairPageTreeStructure, Failures) {
    struct Row {
        std::string_view name;
        std::vector<std::pair<int, std::string>> objects;
        std::string trailer;
        std::vector<PageRecord> pages;
        std::string text;
    };
    const std::vector<Row> rows = {
        {"missing_page",
         {{1, catalog}, {2, "<< /Type /Pages /Kids [] /Count 0 >>"}, {3, "<< /Type /Page >>"}},
         "<< /Root 1 0 R >>",
         {{ref(3), {}}, {ref(12), {}}},
         "page 12 illisible : object ID 12 0 not found"},
        {"page_not_a_dictionary",
         {{1, catalog}, {2, "<< /Type /Pages /Kids [] /Count 0 >>"}, {3, "[1 2]"}},
         "<< /Root 1 0 R >>",
         {{ref(3), {}}},
         "page 3 illisible : object has wrong type; expected type Dictionary but found type Array"},
        {"catalog_unreadable",
         {{3, "<< /Type /Page >>"}},
         "<< /Root 9 0 R >>",
         {{ref(3), {}}},
         "object ID 9 0 not found"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        pdf::Document document = build_document(row.objects, row.trailer);
        auto result = repair_page_tree_structure(document, row.pages, {});
        ASSERT_FALSE(result.has_value());
        ASSERT_TRUE(result.error().is<error::DamagedStructure>());
        EXPECT_EQ(result.error().get_if<error::DamagedStructure>()->text, row.text);
    }
}

// A tree with a missing kid, a cycle and a wrong /Count is rebuilt flat from
// the pages that could be read; the written file reads back regular and qpdf
// finds the same pages without a warning.
TEST(RepairPageTreeStructure, DamagedTreeRebuiltFlatReadsBackRegular) {
    pdf::Document document = build_document(
        {{1, catalog},
         {2, "<< /Type /Pages /Kids [5 0 R 9 0 R 4 0 R] /Count 7 >>"},
         {5,
          "<< /Type /Pages /Parent 2 0 R /Kids [3 0 R 2 0 R] /Count 1 /MediaBox [0 0 300 400] >>"},
         {3, "<< /Type /Page /Parent 5 0 R >>"},
         {4, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] >>"}},
        "<< /Root 1 0 R >>");
    const PageTreeReading reading = page_tree_page_ids(document);
    ASSERT_FALSE(reading.consistent);
    ASSERT_EQ(describe_pages(reading.pages), (std::vector<std::string>{"3:MediaBox", "-", "4"}));
    ASSERT_TRUE(repair_page_tree_structure(
                    document, page_records_of(reading.pages), reading.intermediate_nodes)
                    .has_value());
    const PageTreeReading after = page_tree_page_ids(document);
    EXPECT_TRUE(after.consistent);
    EXPECT_EQ(describe_pages(after.pages), (std::vector<std::string>{"3", "4"}));

    pdf::VectorSink sink;
    ASSERT_TRUE(pdf::write_object_level_document(document, sink).has_value());
    auto read = pdf::testing::read_with_qpdf(sink.bytes);
    ASSERT_NE(read.qpdf, nullptr) << read.error;
    EXPECT_TRUE(read.warnings.empty());
    std::vector<QPDFObjectHandle> pages = read.qpdf->getAllPages();
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[0].getObjectID(), 3);
    EXPECT_EQ(pages[1].getObjectID(), 4);
    EXPECT_EQ(pages[0].getKey("/MediaBox").getArrayItem(3).getIntValue(), 400);
}

} // namespace
} // namespace quorvane::core::object_io

namespace quorvane::core::object_io {
namespace {

TEST(TakeExpectedPages, FirstPagesWithoutMarkersOrTooFew) {
    PageTreeReading reading;
    reading.pages = {
        PageRecord{ref(3), {}}, MissingPage{}, PageRecord{ref(4), {}}, PageRecord{ref(5), {}}};
    auto two = take_expected_pages(reading, 2);
    ASSERT_TRUE(two.has_value());
    EXPECT_EQ(two->size(), 2u);
    EXPECT_EQ((*two)[1].id, ref(4));
    auto four = take_expected_pages(reading, 4);
    ASSERT_FALSE(four.has_value());
    EXPECT_EQ(
        four.error().get_if<error::DamagedStructure>()->text,
        "arbre des pages illisible (3 pages retrouvées sur 4)");
}

} // namespace
} // namespace quorvane::core::object_io
