#include "core/src/document/form_field_write.hpp"
#include "core/src/document/form_fields.hpp"
#include "core/src/document/open.hpp"
#include "core/src/document/save.hpp"
#include "core/tests/document/document_test_support.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

namespace quorvane::core::document {
namespace {

namespace fs = std::filesystem;
using forms::FieldCheck;
using forms::FieldChoice;
using forms::FieldText;
using forms::FieldTexts;
using forms::FormFieldInfo;
using forms::NoFieldValue;
using quorvane::testing::PdfBuilder;

// A two-page form: page 1 (200 × 300, upright) carries a text field inside
// a parent "a" (full name "a.b"), a multiline and a password field, a check
// box, a radio group of two buttons, a combo box, a list box, a push button
// and a signature; page 2 (200 × 300, turned a quarter clockwise) carries a
// second widget of the check box.
std::string every_kind_form() {
    PdfBuilder b;
    b.add(1, "<< /Type /Catalog /Pages 2 0 R /AcroForm 5 0 R >>");
    b.add(2, "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 /MediaBox [0 0 200 300] >>");
    b.add(3,
          "<< /Type /Page /Parent 2 0 R /Annots [11 0 R 12 0 R 13 0 R 14 0 R 16 0 R 17 0 R 18 0 R 19 0 R "
          "20 0 R 21 0 R] >>");
    b.add(4, "<< /Type /Page /Parent 2 0 R /Rotate 90 /Annots [15 0 R] >>");
    b.add(5, "<< /Fields [10 0 R 12 0 R 13 0 R 14 0 R 22 0 R 18 0 R 19 0 R 20 0 R 21 0 R] /DA (/Helv 0 Tf 0 g) >>");
    b.add(10, "<< /T (a) /Kids [11 0 R] >>");
    b.add(11,
          "<< /Type /Annot /Subtype /Widget /Parent 10 0 R /T (b) /FT /Tx /V (hello) /DV (start) /TU (Your name) "
          "/Ff 2 /F 4 /Rect [10 250 110 270] /P 3 0 R >>");
    b.add(12, "<< /Type /Annot /Subtype /Widget /T (notes) /FT /Tx /Ff 4096 /F 4 /Rect [10 200 110 240] >>");
    b.add(13, "<< /Type /Annot /Subtype /Widget /T (secret) /FT /Tx /Ff 8192 /MaxLen 4 /F 2 /Rect [10 170 110 190] >>");
    b.add(14,
          "<< /Type /Annot /Subtype /Widget /T (agree) /FT /Btn /V /Off /AS /Off /Rect [10 140 30 160] "
          "/AP << /N << /Yes 30 0 R /Off 31 0 R >> >> >>");
    b.add(15,
          "<< /Type /Annot /Subtype /Widget /Parent 14 0 R /AS /Off /Rect [20 30 40 60] "
          "/AP << /N << /Yes 30 0 R /Off 31 0 R >> >> >>");
    b.add(22, "<< /T (size) /FT /Btn /Ff 49152 /V /Off /Kids [16 0 R 17 0 R] >>");
    b.add(16,
          "<< /Type /Annot /Subtype /Widget /Parent 22 0 R /AS /Off /Rect [10 110 30 130] "
          "/AP << /N << /S 30 0 R /Off 31 0 R >> >> >>");
    b.add(17,
          "<< /Type /Annot /Subtype /Widget /Parent 22 0 R /AS /Off /Rect [40 110 60 130] "
          "/AP << /N << /L 30 0 R /Off 31 0 R >> >> >>");
    b.add(18,
          "<< /Type /Annot /Subtype /Widget /T (colour) /FT /Ch /Ff 131072 /Opt [(red) [(g) (green)]] "
          "/Rect [10 80 110 100] >>");
    b.add(19, "<< /Type /Annot /Subtype /Widget /T (fruits) /FT /Ch /Ff 2097152 /Opt [(apple) (pear) (plum)] "
              "/Rect [10 40 110 75] >>");
    b.add(20, "<< /Type /Annot /Subtype /Widget /T (go) /FT /Btn /Ff 65536 /Rect [120 250 190 270] >>");
    b.add(21, "<< /Type /Annot /Subtype /Widget /T (sign) /FT /Sig /Rect [120 200 190 240] >>");
    b.add_stream(30, "<< /Type /XObject /Subtype /Form /BBox [0 0 20 20] >>", "0 g 2 2 16 16 re f");
    b.add_stream(31, "<< /Type /XObject /Subtype /Form /BBox [0 0 20 20] >>", "");
    return b.build("<< /Root 1 0 R >>");
}

OpenDocument opened(const std::string& bytes) {
    auto document = open_document_with_engine(quorvane::testing::test_engine(), quorvane::testing::to_bytes(bytes), std::nullopt);
    EXPECT_TRUE(document) << (document ? "" : error::to_string(document.error()));
    return std::move(*document);
}

const FormFieldInfo& named(const std::vector<FormFieldInfo>& fields, std::string_view name) {
    const auto found = std::ranges::find(fields, name, &FormFieldInfo::full_name);
    EXPECT_NE(found, fields.end()) << name;
    return *found;
}

TEST(ListFormFields, ReadsEveryKindWithNestedNamesAndPlacedWidgets) {
    OpenDocument document = opened(every_kind_form());
    auto fields = list_form_fields(document);
    ASSERT_TRUE(fields) << error::to_string(fields.error());
    const struct {
        std::string_view name;
        std::uint8_t kind;
    } kinds[] = {{"a.b", 0}, {"notes", 1}, {"secret", 2}, {"agree", 3}, {"size", 4},
                 {"colour", 5}, {"fruits", 6}, {"go", 7}, {"sign", 8}};
    ASSERT_EQ(fields->size(), std::size(kinds));
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.name);
        EXPECT_EQ(named(*fields, k.name).kind, k.kind);
    }
    const FormFieldInfo& text = named(*fields, "a.b");
    EXPECT_TRUE(text.required);
    EXPECT_FALSE(text.read_only);
    EXPECT_EQ(text.tooltip, "Your name");
    EXPECT_EQ(text.value, forms::FormFieldValue{FieldText{"hello"}});
    EXPECT_EQ(text.default_value, forms::FormFieldValue{FieldText{"start"}});
    ASSERT_EQ(text.widgets.size(), 1U);
    // Upright page 200 × 300: y measured down from the top.
    EXPECT_EQ(text.widgets[0].page, 0U);
    EXPECT_EQ(text.widgets[0].rect, (std::array<float, 4>{10, 30, 110, 50}));
    EXPECT_FALSE(text.widgets[0].hidden);
    EXPECT_FALSE(text.widgets[0].no_print);
    EXPECT_TRUE(named(*fields, "secret").widgets[0].hidden);

    const FormFieldInfo& agree = named(*fields, "agree");
    ASSERT_EQ(agree.widgets.size(), 2U);
    EXPECT_EQ(agree.widgets[0].on_state, std::optional<std::string>("Yes"));
    // The page turned a quarter clockwise shows 300 × 200: PDF x becomes
    // the distance down from the top, PDF y the distance from the left.
    EXPECT_EQ(agree.widgets[1].page, 1U);
    EXPECT_EQ(agree.widgets[1].rect, (std::array<float, 4>{30, 20, 60, 40}));
    EXPECT_TRUE(agree.widgets[1].no_print);

    const FormFieldInfo& size = named(*fields, "size");
    ASSERT_EQ(size.widgets.size(), 2U);
    EXPECT_EQ(size.widgets[0].on_state, std::optional<std::string>("S"));
    EXPECT_EQ(size.widgets[1].on_state, std::optional<std::string>("L"));
    EXPECT_EQ(size.value, forms::FormFieldValue{FieldChoice{}});
    EXPECT_EQ(named(*fields, "go").value, forms::FormFieldValue{NoFieldValue{}});
}

TEST(FormFieldByName, FindsExactNamesOnly) {
    OpenDocument document = opened(every_kind_form());
    auto found = read_form_field_info(document, "a.b");
    ASSERT_TRUE(found) << error::to_string(found.error());
    EXPECT_EQ(found->kind, 0U);
    for (const std::string_view missing : {"a", "b", "a.b.c", "A.B"}) {
        auto absent = read_form_field_info(document, missing);
        ASSERT_FALSE(absent) << missing;
        const auto* error = absent.error().get_if<error::FieldNotFound>();
        ASSERT_NE(error, nullptr) << error::to_string(absent.error());
        EXPECT_EQ(error->field, missing);
    }
}

TEST(SetFormFieldValue, EachKindTakesItsValueAndIsReadBack) {
    OpenDocument document = opened(every_kind_form());
    ASSERT_TRUE(set_text_field_value(document, "a.b", "Zoé Ω", 0, {}));
    ASSERT_TRUE(set_checkbox_field_value(document, "agree", true));
    ASSERT_TRUE(set_radio_group_value(document, "size", "L"));
    ASSERT_TRUE(set_choice_field_value(document, "colour", {"green"}));
    ASSERT_TRUE(set_choice_field_value(document, "fruits", {"apple", "plum"}));
    EXPECT_TRUE(document.modified);
    auto fields = list_form_fields(document);
    ASSERT_TRUE(fields) << error::to_string(fields.error());
    EXPECT_EQ(named(*fields, "a.b").value, forms::FormFieldValue{FieldText{"Zoé Ω"}});
    EXPECT_EQ(named(*fields, "agree").value, forms::FormFieldValue{FieldCheck{1}});
    EXPECT_EQ(named(*fields, "size").value, forms::FormFieldValue{FieldChoice{"L"}});
    // A label is stored as its export value.
    EXPECT_EQ(named(*fields, "colour").value, forms::FormFieldValue{FieldTexts{{"g"}}});
    EXPECT_EQ(named(*fields, "fruits").value, (forms::FormFieldValue{FieldTexts{{"apple", "plum"}}}));

    ASSERT_TRUE(set_checkbox_field_value(document, "agree", false));
    ASSERT_TRUE(set_radio_group_value(document, "size", std::nullopt));
    fields = list_form_fields(document);
    ASSERT_TRUE(fields);
    EXPECT_EQ(named(*fields, "agree").value, forms::FormFieldValue{FieldCheck{0}});
    EXPECT_EQ(named(*fields, "size").value, forms::FormFieldValue{FieldChoice{}});
}

TEST(SetFormFieldValue, AValueAlreadyHeldChangesNothing) {
    OpenDocument document = opened(every_kind_form());
    const std::uint64_t counter = document.edit_counter;
    ASSERT_TRUE(set_text_field_value(document, "a.b", "hello", 0, {}));
    EXPECT_FALSE(document.modified);
    EXPECT_EQ(document.edit_counter, counter);
}

TEST(SetFormFieldValue, RefusesWhatTheFieldCannotHold) {
    OpenDocument document = opened(every_kind_form());
    const struct {
        std::string_view name;
        std::string field;
        forms::FormFieldValue value;
        std::string expected;
    } cases[] = {
        {"text_given_a_check", "a.b", FieldCheck{1},
         "valeur refusée pour le champ « a.b » : la valeur n'est pas de la même nature que le champ"},
        {"check_given_a_text", "agree", FieldText{"x"},
         "valeur refusée pour le champ « agree » : la valeur n'est pas de la même nature que le champ"},
        {"button_takes_nothing", "go", FieldText{"x"},
         "valeur refusée pour le champ « go » : la valeur n'est pas de la même nature que le champ"},
        {"radio_unknown_option", "size", FieldChoice{"XL"}, "valeur refusée pour le champ « size » : option « XL » absente"},
        {"combo_two_options", "colour", FieldTexts{{"red", "g"}}, "valeur refusée pour le champ « colour » : un seul choix possible"},
        {"list_unknown_option", "fruits", FieldTexts{{"kiwi"}}, "valeur refusée pour le champ « fruits » : option « kiwi » absente"},
        {"too_long", "secret", FieldText{"12345"}, "le champ « secret » accepte au plus 4 caractères"},
        {"unknown_field", "nobody", FieldText{"x"}, "champ de formulaire « nobody » introuvable"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto set = set_form_field_value(document, c.field, c.value);
        ASSERT_FALSE(set);
        EXPECT_EQ(error::to_string(set.error()), c.expected);
    }
    EXPECT_FALSE(document.modified);
}

TEST(SetFormFieldValue, ReadOnlyFieldIsRefused) {
    std::string pdf = every_kind_form();
    const std::string from = "/T (notes) /FT /Tx /Ff 4096";
    pdf.replace(pdf.find(from), from.size(), "/T (notes) /FT /Tx /Ff 4097");
    // Same length: every offset stays right.
    OpenDocument document = opened(pdf);
    auto set = set_text_field_value(document, "notes", "x", 0, {});
    ASSERT_FALSE(set);
    EXPECT_NE(set.error().get_if<error::FieldReadOnly>(), nullptr);
}

TEST(SetFormFieldValue, ValuesSurviveSavingAndReopeningAsAnUpdate) {
    const std::string original = every_kind_form();
    OpenDocument document = opened(original);
    ASSERT_TRUE(set_text_field_value(document, "a.b", "Ünïcode", 0, {}));
    ASSERT_TRUE(set_checkbox_field_value(document, "agree", true));
    ASSERT_TRUE(set_radio_group_value(document, "size", "S"));
    const fs::path path = fs::temp_directory_path() / ("quorvane-fill-" + std::to_string(::getpid()) + ".pdf");
    std::ofstream(path, std::ios::binary) << original;
    auto saved = save_document_atomically(document_save_request(document), path);
    ASSERT_TRUE(saved) << error::to_string(saved.error());
    std::ifstream in(path, std::ios::binary);
    const std::string written{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    in.close();
    fs::remove(path);
    EXPECT_EQ(quorvane::testing::qpdf_problems(written), "");
    // The original bytes stay a prefix: the fill is an update.
    EXPECT_EQ(written.compare(0, original.size(), original), 0);

    OpenDocument reopened = opened(written);
    auto fields = list_form_fields(reopened);
    ASSERT_TRUE(fields) << error::to_string(fields.error());
    EXPECT_EQ(named(*fields, "a.b").value, forms::FormFieldValue{FieldText{"Ünïcode"}});
    EXPECT_EQ(named(*fields, "agree").value, forms::FormFieldValue{FieldCheck{1}});
    EXPECT_EQ(named(*fields, "size").value, forms::FormFieldValue{FieldChoice{"S"}});
}

TEST(FormFieldValueIsEmpty, BlankValuesAreEmpty) {
    const struct {
        forms::FormFieldValue value;
        bool empty;
    } cases[] = {
        {NoFieldValue{}, true},      {FieldText{" \t\n"}, true},  {FieldText{" a "}, false},
        {FieldCheck{0}, true},       {FieldCheck{1}, false},      {FieldChoice{}, true},
        {FieldChoice{"x"}, false},   {FieldTexts{{" ", ""}}, true}, {FieldTexts{{"", "b"}}, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(forms::form_field_value_is_empty(c.value), c.empty);
    }
}

} // namespace
} // namespace quorvane::core::document
