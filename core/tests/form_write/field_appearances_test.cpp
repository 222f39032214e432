#include "core/src/form_write/field_appearances.hpp"

#include "core/src/document/field_values.hpp"
#include "core/src/form_write/appearance_objects.hpp"
#include "core/src/form_write/appearance_records.hpp"
#include "core/src/form_write/button_state.hpp"
#include "core/src/object_io/object_io.hpp"
#include "core/tests/support/pdf_builder.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quorvane::core::form_write {
namespace {

using quorvane::testing::PdfBuilder;

// A one-page document whose form lists `fields` and holds `objects`.
pdf::Document
form_document(std::string_view fields, const std::vector<std::pair<int, std::string>>& objects) {
    PdfBuilder b;
    b.add(
        1,
        "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [" + std::string(fields) + "] >> >>");
    b.add(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    b.add(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] >>");
    for (const auto& [number, body] : objects) {
        b.add(number, body);
    }
    auto loaded = object_io::load_object_document(
        quorvane::testing::to_bytes(b.build("<< /Root 1 0 R >>")), std::nullopt);
    EXPECT_TRUE(loaded);
    return loaded ? std::move(loaded->document) : pdf::Document{};
}

TEST(ClassifyWidgetKind, Table) {
    EXPECT_EQ(classify_widget_kind("Tx", 0), WidgetAppearanceKind::Text);
    EXPECT_EQ(classify_widget_kind("Tx", 0x1000), WidgetAppearanceKind::Multiline);
    EXPECT_EQ(classify_widget_kind("Tx", 0x1000 | 0x2000), WidgetAppearanceKind::Password);
    EXPECT_EQ(classify_widget_kind("Btn", 0), WidgetAppearanceKind::CheckBox);
    EXPECT_EQ(classify_widget_kind("Btn", 0x8000), WidgetAppearanceKind::Radio);
    EXPECT_EQ(classify_widget_kind("Btn", 0x8000 | 0x10000), WidgetAppearanceKind::PushButton);
    EXPECT_EQ(classify_widget_kind("Ch", 0x20000 | 0x1000), WidgetAppearanceKind::Combo);
    EXPECT_EQ(classify_widget_kind("Ch", 0), WidgetAppearanceKind::ListBox);
    EXPECT_EQ(classify_widget_kind("Sig", 0), WidgetAppearanceKind::Signature);
    EXPECT_FALSE(classify_widget_kind("", 0));
    EXPECT_FALSE(classify_widget_kind("tx", 0));
}

TEST(ButtonOnStateName, Rules) {
    const pdf::Document doc = form_document(
        "",
        {
            {10, "<< /AP << /N << /Off 99 0 R /Choice2 99 0 R >> >> /AS /Other >>"},
            {11, "<< /AS /On >>"},
            {12, "<< /AS /Off /T (merged) /V /Accepted >>"},
            {13, "<< /T (nothing) >>"},
            // A radio field with three kids and three export values.
            {20, "<< /FT /Btn /Ff 32768 /Kids [21 0 R 22 0 R 23 0 R] /Opt [(a) (b) (c)] >>"},
            {21, "<< /Parent 20 0 R >>"},
            {22, "<< /Parent 20 0 R >>"},
            {23, "<< /Parent 20 0 R >>"},
            // A radio field whose other kids already use the name 1; its
            // flag sits on the grandparent.
            {30, "<< /Ff 32768 /Kids [31 0 R] >>"},
            {31, "<< /Parent 30 0 R /Kids [32 0 R 33 0 R 34 0 R] >>"},
            {32, "<< /Parent 31 0 R /AS /1 >>"},
            {33, "<< /Parent 31 0 R >>"},
            {34, "<< /Parent 31 0 R /AP << /N << /1_1 99 0 R >> >> >>"},
        });
    const struct {
        std::string_view name;
        std::uint32_t widget;
        std::string_view state;
    } cases[] = {
        {"appearance_state_first", 10, "Choice2"},
        {"appearance_state_from_as", 11, "On"},
        {"merged_field_value", 12, "Accepted"},
        {"nothing_to_go_by", 13, "Yes"},
        {"unreadable", 77, "Yes"},
        {"index_by_export_values", 22, "1"},
        {"radio_index_taken", 33, "1_2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(button_on_state_name(doc, {c.widget, 0}), c.state);
    }
}

TEST(WriteAppearanceXObject, DictionaryAndRotation) {
    pdf::Document doc;
    const ResourcePairs fonts{{"Helv", pdf::ObjectId{4, 0}}, {"Helv", pdf::ObjectId{5, 0}}};
    const std::uint32_t plain = write_appearance_xobject(doc, {0, 100, 20}, "", fonts, {});
    const std::uint32_t turned = write_appearance_xobject(doc, {90, 20, 100}, "0 g", {}, {});
    const std::uint32_t oblique = write_appearance_xobject(doc, {45, 20, 100}, "", {}, {});

    const pdf::Stream& first = **doc.find({plain, 0})->as_stream();
    EXPECT_EQ(first.content, "");
    EXPECT_EQ(*first.dict.get("Length")->as_integer(), 0);
    const pdf::Array& bbox = **first.dict.get("BBox")->as_array();
    EXPECT_EQ(bbox.items[0].kind(), pdf::Kind::Integer);
    EXPECT_EQ(bbox.items[2].kind(), pdf::Kind::Real);
    EXPECT_EQ(*bbox.items[2].as_number(), 100.0F);
    EXPECT_FALSE(first.dict.has("Matrix"));
    const pdf::Dictionary& resources = **first.dict.get("Resources")->as_dict();
    const pdf::Dictionary& font_dict = **resources.get("Font")->as_dict();
    EXPECT_EQ(font_dict.size(), 1U);
    EXPECT_EQ(*font_dict.get("Helv")->as_reference(), (pdf::ObjectId{5, 0}));

    const pdf::Stream& second = **doc.find({turned, 0})->as_stream();
    const pdf::Array& matrix = **second.dict.get("Matrix")->as_array();
    std::vector<std::int64_t> values;
    for (const pdf::Object& v : matrix.items) {
        values.push_back(*v.as_integer());
    }
    EXPECT_EQ(values, (std::vector<std::int64_t>{0, 1, -1, 0, 0, 0}));
    EXPECT_TRUE((**second.dict.get("Resources")->as_dict()).empty());
    EXPECT_FALSE((**doc.find({oblique, 0})->as_stream()).dict.has("Matrix"));
}

TEST(MkColourArray, Entries) {
    pdf::Document doc;
    pdf::Dictionary mk;
    mk.set("BG", pdf::Array{{pdf::Object{1}, pdf::Object{pdf::String{"x"}}, pdf::Object{0.5F}}});
    mk.set("BC", pdf::Object{0});
    mk.set("E", pdf::Array{});
    EXPECT_EQ(mk_colour_array(doc, &mk, "BG"), (std::vector<float>{1, 0.5F}));
    EXPECT_FALSE(mk_colour_array(doc, &mk, "BC"));
    EXPECT_EQ(mk_colour_array(doc, &mk, "E"), std::vector<float>{});
    EXPECT_FALSE(mk_colour_array(doc, nullptr, "BG"));
}

const pdf::Dictionary& widget(const pdf::Document& doc, std::uint32_t number) {
    return **doc.get_dictionary({number, 0});
}

// A checked check box whose widget has only a down appearance.
pdf::Document checked_box_document() {
    return form_document(
        "10 0 R",
        {{10,
          "<< /FT /Btn /T (box) /V /Yes /AS /Yes /Type /Annot /Subtype /Widget /Rect [0 0 20 20] "
          "/AP << /D << /Yes 99 0 R >> >> >>"}});
}

TEST(WriteFieldAppearances, CheckedCheckBoxKeepsItsState) {
    pdf::Document doc = checked_box_document();
    const forms::AcroFieldTree tree = forms::load_form_field_tree(doc);
    ASSERT_EQ(tree.fields.size(), 1U);
    AppearanceWriterContext context{.fonts = {}, .read_field_value = &document::read_field_value};
    auto result = write_field_values_with_appearances(doc, tree, tree.fields[0], "", 0, context);
    ASSERT_TRUE(result);
    EXPECT_TRUE(result->empty());
    const pdf::Dictionary& w = widget(doc, 10);
    EXPECT_EQ(*w.get("AS")->as_name(), "Yes");
    const pdf::Dictionary& ap = **w.get("AP")->as_dict();
    EXPECT_EQ(ap.size(), 1U); // /D is gone
    const pdf::Dictionary& normal = **ap.get("N")->as_dict();
    ASSERT_EQ(normal.size(), 2U);
    EXPECT_EQ(normal.begin()->first, "Yes");
    EXPECT_EQ((normal.begin() + 1)->first, "Off");
    const pdf::Stream& on = **doc.find(*normal.get("Yes")->as_reference())->as_stream();
    EXPECT_TRUE(on.content.contains(" l\nS\n")); // the check mark
    const pdf::Stream& off = **doc.find(*normal.get("Off")->as_reference())->as_stream();
    EXPECT_EQ(off.content, "q\nQ\n");
}

TEST(WriteFieldAppearances, ButtonWithoutValueReaderIsRefusedAndLeftAlone) {
    // The value reader belongs to the open-document module and is handed down
    // in the context; without it a button's state cannot be known.
    pdf::Document doc = checked_box_document();
    const forms::AcroFieldTree tree = forms::load_form_field_tree(doc);
    ASSERT_EQ(tree.fields.size(), 1U);
    const pdf::Dictionary before = widget(doc, 10);
    AppearanceWriterContext context;
    auto result = write_field_values_with_appearances(doc, tree, tree.fields[0], "", 0, context);
    ASSERT_FALSE(result);
    const auto* invalid = result.error().get_if<error::InvalidParameter>();
    ASSERT_NE(invalid, nullptr);
    EXPECT_EQ(invalid->text, "lecteur de valeur de champ absent");
    EXPECT_EQ(widget(doc, 10), before);
}

TEST(WriteFieldAppearances, CheckedFieldWithoutWidgetStateIsWrittenOff) {
    pdf::Document doc = form_document(
        "10 0 R",
        {{10, "<< /FT /Btn /T (box) /V /Yes /Type /Annot /Subtype /Widget /Rect [0 0 20 20] >>"}});
    const forms::AcroFieldTree tree = forms::load_form_field_tree(doc);
    AppearanceWriterContext context{.fonts = {}, .read_field_value = &document::read_field_value};
    ASSERT_TRUE(write_field_values_with_appearances(doc, tree, tree.fields[0], "", 0, context));
    EXPECT_EQ(*widget(doc, 10).get("AS")->as_name(), "Off");
}

TEST(WriteFieldAppearances, RadioTurnsOnTheChosenWidgetsOnly) {
    pdf::Document doc = form_document(
        "10 0 R",
        {
            {10, "<< /FT /Btn /Ff 32768 /T (choice) /V /2 /Kids [11 0 R 12 0 R 13 0 R] >>"},
            {11,
             "<< /Parent 10 0 R /Type /Annot /Subtype /Widget /Rect [0 0 20 20] /AP << /N << /1 99 "
             "0 R >> >> >>"},
            {12,
             "<< /Parent 10 0 R /Type /Annot /Subtype /Widget /Rect [30 0 50 20] /AP << /N << /2 "
             "99 0 R >> >> >>"},
            {13,
             "<< /Parent 10 0 R /Type /Annot /Subtype /Widget /Rect [60 0 80 0] >>"}, // no height
        });
    const forms::AcroFieldTree tree = forms::load_form_field_tree(doc);
    ASSERT_EQ(tree.fields.size(), 1U);
    AppearanceWriterContext context{.fonts = {}, .read_field_value = &document::read_field_value};
    ASSERT_TRUE(write_field_values_with_appearances(doc, tree, tree.fields[0], "", 0, context));
    EXPECT_EQ(*widget(doc, 11).get("AS")->as_name(), "Off");
    EXPECT_EQ(*widget(doc, 12).get("AS")->as_name(), "2");
    EXPECT_FALSE(widget(doc, 13).has("AS"));
    // The round dot is the default mark of a radio button.
    const pdf::Dictionary& normal = **(**widget(doc, 12).get("AP")->as_dict()).get("N")->as_dict();
    const pdf::Stream& on = **doc.find(*normal.get("2")->as_reference())->as_stream();
    EXPECT_TRUE(on.content.contains(" c\n")) << on.content;
}

TEST(WriteFieldAppearances, TextKindsNeedTheAppearanceFonts) {
    pdf::Document doc = form_document(
        "10 0 R 11 0 R",
        {
            {10,
             "<< /FT /Tx /T (name) /DA (/Cour 9 Tf) /Type /Annot /Subtype /Widget /Rect [0 0 100 "
             "20] >>"},
            {11, "<< /FT /Xx /T (odd) /Type /Annot /Subtype /Widget /Rect [0 0 100 20] >>"},
        });
    const forms::AcroFieldTree tree = forms::load_form_field_tree(doc);
    AppearanceWriterContext context{.fonts = {}, .read_field_value = &document::read_field_value};
    auto text = write_field_values_with_appearances(doc, tree, tree.fields[0], "x", 0, context);
    ASSERT_FALSE(text);
    EXPECT_EQ(
        error::to_string(text.error()),
        "police « Cour » inutilisable : police indisponible : apparences de texte non disponibles "
        "dans cette version");
    const std::size_t objects = doc.objects.size();
    auto odd = write_field_values_with_appearances(doc, tree, tree.fields[1], "x", 0, context);
    ASSERT_TRUE(odd);
    EXPECT_TRUE(odd->empty());
    EXPECT_EQ(doc.objects.size(), objects);
}

} // namespace
} // namespace quorvane::core::form_write
