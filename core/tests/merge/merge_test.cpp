#include "core/src/merge/merge.hpp"

#include "core/src/merge/acroform.hpp"
#include "core/src/merge/catalog_helpers.hpp"
#include "core/src/merge/destinations.hpp"
#include "core/src/merge/outlines.hpp"
#include "core/src/navigation/labels.hpp"
#include "core/src/object_io/page_listing.hpp"
#include "core/src/object_io/page_tree.hpp"
#include "core/src/pdf/writer_full.hpp"
#include "core/tests/object_io/object_io_test_support.hpp"
#include "core/tests/pdf/writer_qpdf.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace quorvane::core::merge {
namespace {

using object_io::testing::build_document;
using object_io::testing::ref;
using Objects = std::vector<std::pair<int, std::string>>;

std::string damaged_text(const error::CoreError& e) {
    const auto* damaged = e.get_if<error::DamagedStructure>();
    return damaged != nullptr ? damaged->text : "not DamagedStructure: " + error::to_string(e);
}

// A document of `pages` pages named by /Tag (a string) under one /Pages node 2,
// page i being object 10 + i; `catalog_extra` goes into the catalog.
Objects pages_document(const std::string& tag, int pages, const std::string& catalog_extra = "") {
    Objects objects;
    objects.emplace_back(1, "<< /Type /Catalog /Pages 2 0 R " + catalog_extra + " >>");
    std::string kids;
    for (int i = 0; i < pages; ++i) {
        kids += std::to_string(10 + i) + " 0 R ";
        objects.emplace_back(
            10 + i,
            "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] /Tag (" + tag +
                std::to_string(i + 1) + ") >>");
    }
    objects.emplace_back(
        2, "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pages) + " >>");
    return objects;
}

pdf::Document doc(const Objects& objects) {
    return build_document(objects, "<< /Root 1 0 R >>");
}

std::vector<std::string> page_tags(const pdf::Document& document) {
    std::vector<std::string> tags;
    const std::vector<pdf::ObjectId> ids =
        object_io::collect_page_tree_object_ids(document).value();
    for (pdf::ObjectId id : ids) {
        const pdf::Object* tag = document.get_dictionary(id).value()->get("Tag");
        tags.push_back(tag != nullptr ? tag->as_string().value()->bytes : "?");
    }
    return tags;
}

const pdf::Dictionary& catalog_of(const pdf::Document& document) {
    return *document.catalog().value();
}

const pdf::Dictionary& dict_at(const pdf::Document& document, const pdf::Object* ref_value) {
    return *document.get_dictionary(ref_value->as_reference().value()).value();
}

// ---- pages and objects ------------------------------------------------------------------------

TEST(MergeDocumentsAtObjectLevel, PositionPutsThePagesInPlace) {
    struct Row {
        std::uint64_t position;
        std::vector<std::string> tags;
    };
    const Row rows[] = {
        {0, {"b1", "b2", "a1", "a2", "a3"}},
        {1, {"a1", "b1", "b2", "a2", "a3"}},
        {3, {"a1", "a2", "a3", "b1", "b2"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.position);
        pdf::Document target = doc(pages_document("a", 3));
        auto result = merge_documents_at_object_level(
            target, 3, doc(pages_document("b", 2)), 2, row.position);
        ASSERT_TRUE(result.has_value()) << damaged_text(result.error());
        EXPECT_TRUE(result->empty());
        EXPECT_EQ(page_tags(target), row.tags);
        const object_io::PageTreeReading reading = object_io::page_tree_page_ids(target);
        EXPECT_TRUE(reading.consistent);
    }
}

TEST(MergeDocumentsAtObjectLevel, Refusals) {
    pdf::Document target = doc(pages_document("a", 5));
    auto beyond = merge_documents_at_object_level(target, 5, doc(pages_document("b", 1)), 1, 6);
    ASSERT_FALSE(beyond.has_value());
    EXPECT_EQ(error::to_string(beyond.error()), "page 6 inexistante (le document compte 5 pages)");

    auto short_target =
        merge_documents_at_object_level(target, 6, doc(pages_document("b", 1)), 1, 0);
    ASSERT_FALSE(short_target.has_value());
    EXPECT_EQ(
        damaged_text(short_target.error()), "arbre des pages illisible (5 pages retrouvées sur 6)");

    auto short_appended =
        merge_documents_at_object_level(target, 5, doc(pages_document("b", 1)), 2, 0);
    ASSERT_FALSE(short_appended.has_value());
    EXPECT_EQ(
        damaged_text(short_appended.error()),
        "arbre des pages illisible (1 pages retrouvées sur 2)");

    pdf::Document crowded = doc(pages_document("a", 1));
    crowded.max_id = pdf::Limits{}.max_object_number - 5;
    auto too_many = merge_documents_at_object_level(crowded, 1, doc(pages_document("b", 1)), 1, 1);
    ASSERT_FALSE(too_many.has_value());
    EXPECT_EQ(damaged_text(too_many.error()), "trop d'objets");
}

TEST(MergeDocumentsAtObjectLevel, AppendedObjectsAreRenumberedByTheOffset) {
    Objects target_objects = pages_document("a", 1);
    target_objects.emplace_back(40, "<< /Filler true >>");
    pdf::Document target = doc(target_objects);
    ASSERT_EQ(target.max_id, 40u);

    pdf::Document appended;
    pdf::Dictionary catalog;
    catalog.set("Type", pdf::Name{"Catalog"});
    catalog.set("Pages", ref(2));
    appended.set_object(ref(3), catalog);
    appended.trailer.set("Root", ref(3));
    pdf::Dictionary node;
    node.set("Type", pdf::Name{"Pages"});
    node.set("Kids", pdf::Array{{ref(1)}});
    node.set("Count", std::int64_t{1});
    appended.set_object(ref(2), node);
    pdf::Dictionary page;
    page.set("Type", pdf::Name{"Page"});
    page.set("Parent", ref(2));
    page.set("Resources", pdf::ObjectId{7, 2});
    appended.set_object(ref(1), page);
    appended.set_object(pdf::ObjectId{7, 2}, pdf::Dictionary{});

    ASSERT_TRUE(merge_documents_at_object_level(target, 1, std::move(appended), 1, 1).has_value());
    const pdf::Dictionary& moved = *target.get_dictionary(ref(41)).value();
    EXPECT_EQ(*moved.get("Resources"), (pdf::Object{pdf::ObjectId{47, 2}}));
    EXPECT_NE(target.find(pdf::ObjectId{47, 2}), nullptr);
    // The appended catalog and page-tree node were not moved.
    EXPECT_EQ(target.find(ref(42)), nullptr);
    EXPECT_EQ(target.find(ref(43)), nullptr);
}

TEST(MergeDocumentsAtObjectLevel, InheritedAttributesArriveOnThePages) {
    pdf::Document target = doc(pages_document("a", 1));
    pdf::Document appended = doc({
        {1, "<< /Type /Catalog /Pages 2 0 R >>"},
        {2,
         "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 /Resources 5 0 R /MediaBox [0 0 300 300] "
         ">>"},
        {3, "<< /Type /Page /Parent 2 0 R /Tag (b1) >>"},
        {4, "<< /Type /Page /Parent 2 0 R /Tag (b2) /MediaBox [0 0 5 5] >>"},
        {5, "<< /Font << >> >>"},
    });
    ASSERT_TRUE(merge_documents_at_object_level(target, 1, std::move(appended), 2, 1).has_value());
    const std::vector<pdf::ObjectId> ids = object_io::collect_page_tree_object_ids(target).value();
    ASSERT_EQ(ids.size(), 3u);
    const pdf::Dictionary& b1 = *target.get_dictionary(ids[1]).value();
    const pdf::Dictionary& b2 = *target.get_dictionary(ids[2]).value();
    EXPECT_EQ(
        target.get_dictionary(b1.get("Resources")->as_reference().value()).value()->size(), 1u);
    EXPECT_EQ(b1.get("MediaBox")->as_array().value()->items[2], pdf::Object{std::int64_t{300}});
    EXPECT_EQ(b2.get("MediaBox")->as_array().value()->items[2], pdf::Object{std::int64_t{5}});
}

TEST(MergeDocumentsAtObjectLevel, VersionTakesTheLater) {
    struct Row {
        std::string target;
        std::string appended;
        std::string merged;
    };
    for (const Row& row :
         {Row{"1.4", "1.7", "1.7"}, Row{"1.7", "1.4", "1.7"}, Row{"1.7", "2.0", "2.0"}}) {
        SCOPED_TRACE(row.target + " " + row.appended);
        pdf::Document target = doc(pages_document("a", 1));
        target.version = row.target;
        pdf::Document appended = doc(pages_document("b", 1));
        appended.version = row.appended;
        ASSERT_TRUE(
            merge_documents_at_object_level(target, 1, std::move(appended), 1, 1).has_value());
        EXPECT_EQ(target.version, row.merged);
    }
}

TEST(MergeDocumentsAtObjectLevel, MergedFileReadsBackInQpdf) {
    Objects appended_objects =
        pages_document("b", 2, "/Outlines 20 0 R /PageLabels << /Nums [0 << /S /A >>] >>");
    appended_objects.emplace_back(20, "<< /Type /Outlines /First 21 0 R /Last 21 0 R /Count 1 >>");
    appended_objects.emplace_back(21, "<< /Title (B) /Parent 20 0 R /Dest [10 0 R /Fit] >>");
    pdf::Document target = doc(pages_document("a", 2));
    ASSERT_TRUE(
        merge_documents_at_object_level(target, 2, doc(appended_objects), 2, 1).has_value());

    pdf::VectorSink sink;
    ASSERT_TRUE(pdf::write_object_level_document(target, sink).has_value());
    auto read = pdf::testing::read_with_qpdf(sink.bytes);
    ASSERT_NE(read.qpdf, nullptr) << read.error;
    EXPECT_TRUE(read.warnings.empty());
    EXPECT_EQ(read.qpdf->getAllPages().size(), 4u);
    // The bookmark points at the appended first page, now the second.
    QPDFObjectHandle outline = read.qpdf->getRoot().getKey("/Outlines").getKey("/First");
    EXPECT_EQ(
        outline.getKey("/Dest").getArrayItem(0).getObjGen(),
        read.qpdf->getAllPages()[1].getObjGen());
}

// ---- catalog structures -----------------------------------------------------------------------

TEST(MergeDocumentsAtObjectLevel, PageLabelsAreSpliced) {
    struct Row {
        std::string_view name;
        std::string target_labels;
        std::string appended_labels;
        std::vector<navigation::PageLabelRange> expected;
    };
    using navigation::PageLabelRange;
    using Style = navigation::PageLabelStyle;
    const std::vector<Row> rows = {
        {"unlabelled_appended_continue_the_target",
         "/PageLabels << /Nums [0 << /S /r >>] >>",
         "",
         {PageLabelRange{"", 0, 1, Style::LowerRoman}}},
        {"unlabelled_target_keeps_plain_numbers",
         "",
         "/PageLabels << /Nums [0 << /S /A >>] >>",
         {PageLabelRange{"", 0, 1, Style::Decimal}, PageLabelRange{"", 3, 1, Style::UpperLetters}}},
        {"neither_has_labels", "", "", {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        pdf::Document target = doc(pages_document("a", 3, row.target_labels));
        ASSERT_TRUE(merge_documents_at_object_level(
                        target, 3, doc(pages_document("b", 2, row.appended_labels)), 2, 3)
                        .has_value());
        EXPECT_EQ(navigation::read_page_labels(target), row.expected);
    }
}

TEST(MergeDocumentsAtObjectLevel, ClashingDestinationsAreRenamed) {
    Objects target_objects =
        pages_document("a", 1, "/Names << /Dests << /Names [(intro) [10 0 R /Fit]] >> >>");
    Objects appended_objects = pages_document(
        "b",
        1,
        "/Names << /Dests << /Names [(intro) 30 0 R (other) [10 0 R /Fit]] >> >> /Dests << /intro "
        "[10 0 R /Fit] >>");
    appended_objects.emplace_back(30, "[10 0 R /XYZ 0 0 0]");
    // The appended page links to its own intro, and to another file's.
    appended_objects[1].second = "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] /Tag (b1) "
                                 "/Annots [31 0 R 32 0 R 33 0 R] >>";
    appended_objects.emplace_back(31, "<< /Subtype /Link /Dest (intro) >>");
    appended_objects.emplace_back(32, "<< /Subtype /Link /A << /S /GoTo /D /intro >> >>");
    appended_objects.emplace_back(
        33, "<< /Subtype /Link /A << /S /GoToR /F (x.pdf) /D (intro) >> >>");

    pdf::Document target = doc(target_objects);
    ASSERT_TRUE(
        merge_documents_at_object_level(target, 1, doc(appended_objects), 1, 1).has_value());

    const NamedDestinations names = read_named_destinations(target);
    std::vector<std::string> tree_names;
    for (const NamedDestination& d : names.name_tree) {
        tree_names.push_back(d.name);
    }
    EXPECT_EQ(tree_names, (std::vector<std::string>{"intro", "intro_2", "other"}));
    ASSERT_EQ(names.dests.size(), 1u);
    EXPECT_EQ(names.dests[0].name, "intro_2");

    const std::vector<pdf::ObjectId> pages =
        object_io::collect_page_tree_object_ids(target).value();
    std::vector<const pdf::Dictionary*> links =
        object_io::page_annotation_dictionaries(target, pages[1]);
    ASSERT_EQ(links.size(), 3u);
    EXPECT_EQ(*links[0]->get("Dest"), pdf::Object{pdf::String{"intro_2"}});
    EXPECT_EQ(*links[1]->get("A")->as_dict().value()->get("D"), pdf::Object{pdf::Name{"intro_2"}});
    EXPECT_EQ(*links[2]->get("A")->as_dict().value()->get("D"), pdf::Object{pdf::String{"intro"}});
    // The named value was reached through the names and moved with them.
    const pdf::Object& moved_value = names.name_tree[1].value;
    EXPECT_NE(target.find(moved_value.as_reference().value()), nullptr);
}

TEST(MergeDocumentsAtObjectLevel, FormsAreJoined) {
    Objects target_objects = pages_document(
        "a", 1, "/AcroForm << /Fields [20 0 R] /DR << /Font << /Helv 22 0 R >> >> /SigFlags 1 >>");
    target_objects.emplace_back(20, "<< /FT /Tx /T (Nom) >>");
    target_objects.emplace_back(22, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
    Objects appended_objects = pages_document(
        "b",
        1,
        "/AcroForm << /Fields [20 0 R 21 0 R 25 0 R] /DR << /Font << /Helv 23 0 R /ZaDb 24 0 R >> "
        ">> "
        "/SigFlags 2 /DA (/Helv 0 Tf 0 g) /NeedAppearances true /XFA 26 0 R >>");
    appended_objects.emplace_back(
        20,
        "<< /FT /Tx /T (Nom) /AA << /K << /S /JavaScript /JS (AFNumber_Keystroke\\(Nom\\)) >> >> "
        ">>");
    appended_objects.emplace_back(21, "<< /FT /Tx /T (Nom_2) >>");
    appended_objects.emplace_back(
        25, "<< /FT /Tx /T (Autre) /A << /S /JavaScript /JS (this.getField\\(\"x\"\\)) >> >>");
    appended_objects.emplace_back(23, "<< /Type /Font /Subtype /Type1 /BaseFont /Courier >>");
    appended_objects.emplace_back(24, "<< /Type /Font /Subtype /Type1 /BaseFont /ZapfDingbats >>");
    appended_objects.emplace_back(26, "<< /Xfa true >>");

    pdf::Document target = doc(target_objects);
    auto result = merge_documents_at_object_level(target, 1, doc(appended_objects), 1, 1);
    ASSERT_TRUE(result.has_value()) << damaged_text(result.error());
    // The renamed field's own script names the old name: reported, not rewritten.
    EXPECT_EQ(*result, (std::vector<std::string>{"Nom_3"}));

    const pdf::Dictionary& form = *catalog_of(target).get("AcroForm")->as_dict().value();
    std::vector<std::string> names;
    for (const pdf::Object& field : acroform_fields(target, form)) {
        names.push_back(field_partial_name(target, field).value_or("?"));
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Nom", "Nom_3", "Nom_2", "Autre"}));
    EXPECT_EQ(*form.get("SigFlags"), pdf::Object{std::int64_t{3}});
    EXPECT_EQ(*form.get("NeedAppearances"), pdf::Object{true});
    EXPECT_EQ(*form.get("DA"), pdf::Object{pdf::String{"/Helv 0 Tf 0 g"}});
    EXPECT_FALSE(form.has("XFA"));
    const pdf::Dictionary& fonts =
        *form.get("DR")->as_dict().value()->get("Font")->as_dict().value();
    EXPECT_EQ(*fonts.get("Helv"), pdf::Object{ref(22)});
    const pdf::Dictionary& zadb = dict_at(target, fonts.get("ZaDb"));
    EXPECT_EQ(*zadb.get("BaseFont"), pdf::Object{pdf::Name{"ZapfDingbats"}});
}

TEST(MergeDocumentsAtObjectLevel, OutlinesAreLinkedAfterTheTargets) {
    Objects target_objects = pages_document("a", 1, "/Outlines 20 0 R");
    target_objects.emplace_back(20, "<< /Type /Outlines /First 21 0 R /Last 22 0 R /Count 2 >>");
    target_objects.emplace_back(21, "<< /Title (X) /Parent 20 0 R /Next 22 0 R >>");
    target_objects.emplace_back(22, "<< /Title (Y) /Parent 20 0 R /Prev 21 0 R >>");
    Objects appended_objects = pages_document("b", 1, "/Outlines 20 0 R");
    appended_objects.emplace_back(20, "<< /Type /Outlines /First 21 0 R /Last 21 0 R /Count 3 >>");
    appended_objects.emplace_back(
        21, "<< /Title (A) /Parent 20 0 R /Count 2 /First 22 0 R /Last 23 0 R >>");
    appended_objects.emplace_back(22, "<< /Title (A1) /Parent 21 0 R /Next 23 0 R >>");
    appended_objects.emplace_back(23, "<< /Title (A2) /Parent 21 0 R /Prev 22 0 R >>");

    pdf::Document target = doc(target_objects);
    ASSERT_TRUE(
        merge_documents_at_object_level(target, 1, doc(appended_objects), 1, 1).has_value());
    const pdf::Dictionary& root = dict_at(target, catalog_of(target).get("Outlines"));
    const std::vector<pdf::ObjectId> items = outline_top_level_items(target, root);
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0], ref(21));
    const pdf::Dictionary& a = *target.get_dictionary(items[2]).value();
    EXPECT_EQ(*a.get("Title"), pdf::Object{pdf::String{"A"}});
    EXPECT_EQ(*a.get("Prev"), pdf::Object{ref(22)});
    EXPECT_FALSE(a.has("Next"));
    EXPECT_EQ(*root.get("Last"), pdf::Object{items[2]});
    EXPECT_EQ(
        *root.get("Count"), pdf::Object{std::int64_t{5}}); // X, Y, A and A's two open children
    // The appended outline root was not moved: the target holds one root.
    const auto roots = std::ranges::count_if(target.objects, [](const auto& entry) {
        const auto* dict = std::get_if<pdf::Dictionary>(&entry.second.value);
        return dict != nullptr && dict->has("Type") &&
               *dict->get("Type") == pdf::Object{pdf::Name{"Outlines"}};
    });
    EXPECT_EQ(roots, 1);
}

TEST(MergeDocumentsAtObjectLevel, StructureTreeJoinsANewRoot) {
    Objects appended_objects =
        pages_document("b", 1, "/StructTreeRoot 20 0 R /MarkInfo << /Marked true >>");
    appended_objects.emplace_back(
        20, "<< /Type /StructTreeRoot /K [21 0 R] /RoleMap << /Titre /H1 >> >>");
    appended_objects.emplace_back(21, "<< /Type /StructElem /S /Titre /P 20 0 R /Pg 10 0 R >>");
    pdf::Document target = doc(pages_document("a", 1));
    ASSERT_TRUE(
        merge_documents_at_object_level(target, 1, doc(appended_objects), 1, 1).has_value());

    const pdf::Object* root_ref = catalog_of(target).get("StructTreeRoot");
    ASSERT_NE(root_ref, nullptr);
    const pdf::Dictionary& root = dict_at(target, root_ref);
    const pdf::Array& kids = *root.get("K")->as_array().value();
    ASSERT_EQ(kids.items.size(), 1u);
    const pdf::Dictionary& element = dict_at(target, &kids.items[0]);
    EXPECT_EQ(*element.get("P"), *root_ref);
    EXPECT_EQ(*root.get("RoleMap")->as_dict().value()->get("Titre"), pdf::Object{pdf::Name{"H1"}});
    EXPECT_EQ(
        *catalog_of(target).get("MarkInfo")->as_dict().value()->get("Marked"), pdf::Object{true});
}

// ---- the helpers on their own -----------------------------------------------------------------

TEST(SuffixedName, AsciiOrUtf16) {
    EXPECT_EQ(suffixed_name("intro", 2), "intro_2");
    EXPECT_EQ(
        suffixed_name(
            std::string(
                "\xFE\xFF\x00"
                "a",
                4),
            12),
        std::string(
            "\xFE\xFF\x00"
            "a\x00_\x00"
            "1\x00"
            "2",
            10));
}

TEST(ResolveDestinationClashes, FirstFreeSuffixAndOneNamePerClash) {
    NamedDestinations target{{{"intro", {}}, {"intro_2", {}}}, {{"end", {}}}};
    NamedDestinations appended{{{"intro", {}}, {"end", {}}}, {{"intro", {}}, {"solo", {}}}};
    const DestinationRenames renames = resolve_destination_clashes(target, appended);
    EXPECT_EQ(renames, (DestinationRenames{{"intro", "intro_3"}, {"end", "end_2"}}));
}

TEST(OutlineTopLevelItems, StopsAtCyclesAndDirectFirst) {
    const pdf::Document document = doc({
        {20, "<< /First 21 0 R >>"},
        {21, "<< /Next 22 0 R >>"},
        {22, "<< /Next 21 0 R >>"},
        {23, "<< /First << /Title (x) >> >>"},
        {24, "<< /First 21 0 R >>"},
    });
    EXPECT_EQ(
        outline_top_level_items(document, *document.get_dictionary(ref(20)).value()),
        (std::vector{ref(21), ref(22)}));
    EXPECT_TRUE(
        outline_top_level_items(document, *document.get_dictionary(ref(23)).value()).empty());
}

TEST(ResolvedDictionaryEntry, OnlyDictionaries) {
    const pdf::Document document =
        doc({{20, "<< /A 21 0 R /B << /X 1 >> /C 22 0 R >>"}, {21, "[1 2]"}});
    const pdf::Dictionary& dict = *document.get_dictionary(ref(20)).value();
    EXPECT_EQ(resolved_dictionary_entry(document, dict, "A"), nullptr);
    ASSERT_NE(resolved_dictionary_entry(document, dict, "B"), nullptr);
    EXPECT_EQ(resolved_dictionary_entry(document, dict, "C"), nullptr);
    EXPECT_EQ(resolved_dictionary_entry(document, dict, "D"), nullptr);
}

TEST(CountVisibleOutlineItems, OpenItemsCountTheirChildren) {
    struct Row {
        std::string count;
        std::uint64_t expected;
    };
    for (const Row& row : {Row{"2", 3}, Row{"-2", 1}, Row{"25 0 R", 1}}) {
        SCOPED_TRACE(row.count);
        const pdf::Document document = doc({
            {20, "<< /First 21 0 R >>"},
            {21, "<< /Count " + row.count + " /First 22 0 R >>"},
            {22, "<< /Next 23 0 R >>"},
            {23, "<< /Next 22 0 R >>"},
            {25, "2"},
        });
        std::unordered_set<pdf::ObjectId, pdf::ObjectIdHash> visited;
        EXPECT_EQ(
            count_visible_outline_items(
                document, *document.get_dictionary(ref(20)).value(), visited),
            row.expected);
    }
}

TEST(MergeOutlines, DirectRootIsMovedIntoAnObjectAndMissingItemsFail) {
    Objects objects = pages_document("a", 1, "/Outlines << /Type /Outlines >>");
    objects.emplace_back(21, "<< /Title (A) >>");
    pdf::Document target = doc(objects);
    ASSERT_TRUE(merge_outlines(target, std::vector{ref(21)}).has_value());
    const pdf::Object* root = catalog_of(target).get("Outlines");
    ASSERT_TRUE(root->as_reference().has_value());
    EXPECT_EQ(*dict_at(target, root).get("First"), pdf::Object{ref(21)});
    EXPECT_FALSE(target.get_dictionary(ref(21)).value()->has("Prev"));

    auto missing = merge_outlines(target, std::vector{ref(99)});
    ASSERT_FALSE(missing.has_value());
    EXPECT_EQ(damaged_text(missing.error()), "object ID 99 0 not found");
}

TEST(RewriteRenamedFieldScripts, ReportsScriptsThatNameOldFields) {
    const pdf::Document document = doc({
        {20, "<< /T (Parent) /Kids [21 0 R 22 0 R] >>"},
        {21, "<< /T (a) /Parent 20 0 R /AA << /C 30 0 R >> >>"},
        {22, "<< /T (b) /Parent 20 0 R /A << /S /JavaScript /JS (ok\\(\\)) /Next [31 0 R] >> >>"},
        {30, "<< /S /JavaScript /JS (getField\\(\"Nom\"\\)) >>"},
        {31, "<< /S /JavaScript /JS 42 >>"},
    });
    const FieldRenames renames{{"Nom", "Nom_2"}};
    EXPECT_EQ(
        rewrite_renamed_field_scripts(document, std::vector{ref(20)}, renames),
        (std::vector<std::string>{"Parent.a", "Parent.b"}));
    EXPECT_TRUE(rewrite_renamed_field_scripts(document, std::vector{ref(20)}, {}).empty());
    EXPECT_EQ(
        field_parent_full_name(document, *document.get_dictionary(ref(21)).value()), "Parent");
}

} // namespace
} // namespace quorvane::core::merge
