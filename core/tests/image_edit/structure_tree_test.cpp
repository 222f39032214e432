#include "core/src/image_edit/structure_tree.hpp"

#include "core/src/pdf/layer.hpp"
#include "core/tests/support/pdf_builder.hpp"

#include <gtest/gtest.h>

#include <string>

namespace quorvane::core::image_edit {
namespace {

using quorvane::testing::PdfBuilder;
using quorvane::testing::to_bytes;

pdf::Document parse(const std::string& catalog, const std::string& object_4 = "") {
    PdfBuilder b;
    b.add(1, catalog);
    b.add(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    b.add(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 10 10] >>");
    if (!object_4.empty()) {
        b.add(4, object_4);
    }
    auto parsed = pdf::layer_parse(to_bytes(b.build("<< /Root 1 0 R >>")), std::nullopt);
    EXPECT_TRUE(parsed);
    return parsed ? std::move(parsed->document) : pdf::Document{};
}

TEST(CatalogStructTreeRoot, ADictionaryInTheCatalogIsDirect) {
    const pdf::Document doc =
        parse("<< /Type /Catalog /Pages 2 0 R /StructTreeRoot << /Type /StructTreeRoot /K 7 >> >>");
    const StructTreeRootRef root = catalog_struct_tree_root(doc);
    const auto* direct = std::get_if<StructTreeDirect>(&root);
    ASSERT_NE(direct, nullptr);
    ASSERT_NE(direct->dictionary, nullptr);
    EXPECT_EQ(direct->dictionary->get("K")->as_integer().value_or(0), 7);
}

TEST(CatalogStructTreeRoot, AReferenceToADictionaryKeepsItsId) {
    const pdf::Document doc = parse(
        "<< /Type /Catalog /Pages 2 0 R /StructTreeRoot 4 0 R >>", "<< /Type /StructTreeRoot >>");
    const StructTreeRootRef root = catalog_struct_tree_root(doc);
    const auto* referenced = std::get_if<StructTreeReferenced>(&root);
    ASSERT_NE(referenced, nullptr);
    EXPECT_EQ(referenced->id, (pdf::ObjectId{4, 0}));
    EXPECT_EQ(referenced->dictionary, *doc.get_dictionary(pdf::ObjectId{4, 0}));
}

TEST(CatalogStructTreeRoot, AnythingElseIsAbsent) {
    struct Case {
        const char* name;
        std::string catalog;
        std::string object_4;
    };
    for (const Case& c : {
             Case{"no_entry", "<< /Type /Catalog /Pages 2 0 R >>", ""},
             Case{"a_name", "<< /Type /Catalog /Pages 2 0 R /StructTreeRoot /None >>", ""},
             Case{
                 "a_stream",
                 "<< /Type /Catalog /Pages 2 0 R /StructTreeRoot 4 0 R >>",
                 "<< /Length 2 >>\nstream\nab\nendstream"},
             Case{
                 "a_missing_object", "<< /Type /Catalog /Pages 2 0 R /StructTreeRoot 9 0 R >>", ""},
         }) {
        SCOPED_TRACE(c.name);
        const pdf::Document doc = parse(c.catalog, c.object_4);
        EXPECT_TRUE(std::holds_alternative<StructTreeAbsent>(catalog_struct_tree_root(doc)));
    }
    EXPECT_TRUE(
        std::holds_alternative<StructTreeAbsent>(catalog_struct_tree_root(pdf::Document{})));
}

} // namespace
} // namespace quorvane::core::image_edit
