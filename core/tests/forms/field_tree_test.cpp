#include "core/src/forms/field_tree.hpp"

#include "core/src/forms/default_appearance.hpp"
#include "core/src/object_io/object_io.hpp"
#include "core/tests/support/pdf_builder.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quorvane::core::forms {
namespace {

using quorvane::testing::PdfBuilder;

// Parses a file made of a catalog whose /AcroForm is `acroform`, `pages`
// page objects (numbers 10, 11, …; each page's dictionary extra given) and
// the further objects.
pdf::Document document_with(
    std::string_view acroform,
    const std::vector<std::string>& page_extras,
    const std::vector<std::pair<int, std::string>>& objects) {
    PdfBuilder b;
    b.add(1, "<< /Type /Catalog /Pages 2 0 R /AcroForm " + std::string(acroform) + " >>");
    std::string kids;
    for (std::size_t i = 0; i < page_extras.size(); ++i) {
        const int number = 10 + static_cast<int>(i);
        kids += std::to_string(number) + " 0 R ";
        b.add(
            number,
            "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] " + page_extras[i] + " >>");
    }
    b.add(
        2,
        "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(page_extras.size()) +
            " >>");
    for (const auto& [number, body] : objects) {
        b.add(number, body);
    }
    const std::string file = b.build("<< /Root 1 0 R >>");
    auto loaded = object_io::load_object_document(quorvane::testing::to_bytes(file), std::nullopt);
    EXPECT_TRUE(loaded);
    return loaded ? std::move(loaded->document) : pdf::Document{};
}

std::vector<std::string> names(const AcroFieldTree& tree) {
    std::vector<std::string> out;
    for (const AcroField& f : tree.fields) {
        out.push_back(f.full_name);
    }
    return out;
}

TEST(FieldTree, FullNamesAndTerminalFields) {
    const pdf::Document doc = document_with(
        "<< /Fields [20 0 R 24 0 R] >>",
        {""},
        {
            {20, "<< /T (a) /Kids [21 0 R 22 0 R 23 0 R] >>"},
            {21, "<< /T (b) /FT /Tx /Parent 20 0 R >>"},
            {22, "<< /T (c) /FT /Btn /Parent 20 0 R >>"},
            {23, "<< /Kids [30 0 R] /Parent 20 0 R >>"},
            {30, "<< /T (d) >>"},
            {24, "<< /FT /Ch >>"},
        });
    const AcroFieldTree tree = load_form_field_tree(doc);
    EXPECT_EQ(names(tree), (std::vector<std::string>{"a.b", "a.c", "a.d", ""}));
    EXPECT_EQ(tree.fields[0].field_type, "Tx");
    EXPECT_EQ(tree.fields[0].own_id, (pdf::ObjectId{21, 0}));
    EXPECT_EQ(tree.fields[0].parent_id, (pdf::ObjectId{20, 0}));
    EXPECT_EQ(tree.fields[2].parent_id, (pdf::ObjectId{23, 0}));
    EXPECT_EQ(tree.page_ids, (std::vector<pdf::ObjectId>{{10, 0}}));
}

TEST(FieldTree, WidgetKidsMakeTheParentTerminal) {
    // The first kid has neither /T nor /Kids: every kid is a widget, even a
    // later one carrying /T.
    const pdf::Document doc = document_with(
        "<< /Fields [20 0 R] >>",
        {"/Annots [21 0 R 22 0 R]"},
        {
            {20, "<< /T (a) /FT /Tx /Kids [21 0 R 22 0 R] >>"},
            {21, "<< /FT /Tx /V (x) /Subtype /Widget /Rect [0 0 1 1] >>"},
            {22, "<< /T (later) /Subtype /Widget /Rect [0 0 1 1] >>"},
        });
    const AcroFieldTree tree = load_form_field_tree(doc);
    ASSERT_EQ(tree.fields.size(), 1U);
    EXPECT_EQ(tree.fields[0].full_name, "a");
    EXPECT_EQ(tree.fields[0].widgets, (std::vector<AcroWidget>{{0, {21, 0}}, {0, {22, 0}}}));
}

TEST(FieldTree, KidsShapes) {
    const pdf::Document doc = document_with(
        "<< /Fields [20 0 R 21 0 R 22 0 R 23 0 R] >>",
        {""},
        {
            {20, "<< /T (empty) /Kids [] >>"},
            {21, "<< /T (number) /Kids 5 /Rect [0 0 1 1] >>"},
            {22, "<< /T (plain) /Kids 5 >>"},
            {23, "<< /T (odd) /Kids [7] >>"},
        });
    const AcroFieldTree tree = load_form_field_tree(doc);
    EXPECT_EQ(names(tree), (std::vector<std::string>{"number", "plain"}));
    EXPECT_EQ(tree.fields[0].widgets.size(), 1U); // its own widget, by /Rect
    EXPECT_TRUE(tree.fields[1].widgets.empty());
}

TEST(FieldTree, FieldReachedTwiceIsListedOnce) {
    const pdf::Document doc = document_with(
        "<< /Fields [20 0 R 21 0 R 21 0 R] >>",
        {""},
        {
            {20, "<< /T (p) /Kids [21 0 R 20 0 R] >>"},
            {21, "<< /T (k) /FT /Tx >>"},
        });
    EXPECT_EQ(names(load_form_field_tree(doc)), (std::vector<std::string>{"p.k"}));
}

TEST(FieldTree, NestingStopsAfterDepth32) {
    std::vector<std::pair<int, std::string>> objects;
    constexpr int levels = 40;
    for (int i = 0; i < levels; ++i) {
        const int number = 20 + i;
        std::string body = "<< /T (n" + std::to_string(i) + ") /FT /Tx";
        if (i + 1 < levels) {
            // Each level holds a terminal field and the next level.
            body += " /Kids [" + std::to_string(100 + i) + " 0 R " + std::to_string(number + 1) +
                    " 0 R]";
            objects.emplace_back(100 + i, "<< /T (leaf) /FT /Tx >>");
        }
        objects.emplace_back(number, body + " >>");
    }
    const AcroFieldTree tree =
        load_form_field_tree(document_with("<< /Fields [20 0 R] >>", {""}, objects));
    // Leaves sit one level below their parent: depths 1 to 32 are kept.
    EXPECT_EQ(tree.fields.size(), 32U);
}

TEST(FieldTree, WidgetPages) {
    const pdf::Document doc = document_with(
        "<< /Fields [20 0 R 21 0 R 22 0 R] >>",
        {"", "/Annots [20 0 R]", "", "", "/Annots [20 0 R]"},
        {
            {20, "<< /T (listed) /FT /Tx /Subtype /Widget /Rect [0 0 1 1] >>"},
            {21, "<< /T (by_p) /FT /Tx /Subtype /Widget /Rect [0 0 1 1] /P 12 0 R >>"},
            {22, "<< /T (nowhere) /FT /Tx /Subtype /Widget /Rect [0 0 1 1] /P 99 0 R >>"},
        });
    const AcroFieldTree tree = load_form_field_tree(doc);
    ASSERT_EQ(tree.fields.size(), 3U);
    EXPECT_EQ(tree.fields[0].widgets.at(0).page, 1U);
    EXPECT_EQ(tree.fields[1].widgets.at(0).page, 2U);
    EXPECT_FALSE(tree.fields[2].widgets.at(0).page.has_value());
}

TEST(FieldTree, AttributesAreInheritedAndCheckedForType) {
    const pdf::Document doc = document_with(
        "<< /Fields [20 0 R] /DA (/Helv 0 Tf 0 g) /Q 1 >>",
        {""},
        {
            {20,
             "<< /T (p) /FT /Ch /Ff 131072 /MaxLen 5 /Kids [21 0 R 22 0 R 23 0 R] /Opt [(a) [(x) "
             "(Yes)] [] [(z)]] >>"},
            {21, "<< /T (k1) /MaxLen -3 /DA 7 >>"},
            {22, "<< /T (k2) /MaxLen 0 /DA (/Cour 9 Tf) /Q 2 >>"},
            {23, "<< /T (k3) /Opt [] >>"},
        });
    const AcroFieldTree tree = load_form_field_tree(doc);
    ASSERT_EQ(tree.fields.size(), 3U);
    const AcroField& k1 = tree.fields[0];
    EXPECT_EQ(k1.field_type, "Ch");
    EXPECT_EQ(k1.flags, 131072);
    EXPECT_EQ(k1.max_length, 5U);
    EXPECT_EQ(k1.default_appearance, "/Helv 0 Tf 0 g");
    EXPECT_EQ(k1.quadding, 1);
    EXPECT_EQ(k1.options, (std::vector<FieldOption>{{"a", "a"}, {"Yes", "x"}, {"z", "z"}}));
    EXPECT_EQ(tree.fields[1].max_length, 0U);
    EXPECT_EQ(tree.fields[1].default_appearance, "/Cour 9 Tf");
    EXPECT_EQ(tree.fields[1].quadding, 2);
    EXPECT_TRUE(tree.fields[2].options.empty()); // an empty /Opt replaces the inherited one
}

TEST(FieldTree, AcroFormReferenceIsRecorded) {
    const pdf::Document indirect = document_with("5 0 R", {""}, {{5, "<< /Fields [] >>"}});
    EXPECT_EQ(load_form_field_tree(indirect).acroform_ref, (pdf::ObjectId{5, 0}));
    const pdf::Document direct = document_with("<< /Fields [] >>", {""}, {});
    EXPECT_FALSE(load_form_field_tree(direct).acroform_ref.has_value());
}

TEST(ResolvePdfTextString, Kinds) {
    pdf::Document doc;
    doc.set_object({7, 0}, pdf::String{"\xFE\xFF\x03\xA9"});
    EXPECT_EQ(resolve_pdf_text_string(doc, pdf::ObjectId{7, 0}), "\xCE\xA9"); // Ω
    EXPECT_EQ(resolve_pdf_text_string(doc, pdf::String{"caf\xE9"}), "caf\xC3\xA9");
    EXPECT_EQ(resolve_pdf_text_string(doc, pdf::Name{"a\xFF"}), "a\xEF\xBF\xBD");
    EXPECT_FALSE(resolve_pdf_text_string(doc, pdf::Object{5}).has_value());
    EXPECT_FALSE(resolve_pdf_text_string(doc, pdf::ObjectId{8, 0}).has_value());
}

TEST(DefaultAppearanceString, Cases) {
    const struct {
        std::string_view text;
        DefaultAppearance expected;
    } cases[] = {
        {"/Helv 12 Tf 0 g", {"Helv", 12.0F, std::vector<float>{0}}},
        {"/Helv 0 Tf 1 0 0 rg", {"Helv", 0.0F, std::vector<float>{1, 0, 0}}},
        {"/F1 -5 Tf", {"F1", 0.0F, std::nullopt}},
        {"/Helv Tf 0 g", {std::nullopt, std::nullopt, std::vector<float>{0}}},
        {"0 0 0 1 k /Cour 9 Tf", {"Cour", 9.0F, std::vector<float>{0, 0, 0, 1}}},
        {"0.5 G /Helv 10 Tf", {"Helv", 10.0F, std::nullopt}},
        {"/Helv 12 Tf /Cour 10 Tf", {"Cour", 10.0F, std::nullopt}},
        {"1 0 0 g", {std::nullopt, std::nullopt, std::vector<float>{0}}},
        {"", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(parse_default_appearance(c.text), c.expected);
    }
}

} // namespace
} // namespace quorvane::core::forms
