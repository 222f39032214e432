#include "core/src/document/field_values.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quorvane::core::document {
namespace {

using forms::AcroField;
using forms::FieldCheck;
using forms::FieldChoice;
using forms::FieldOption;
using forms::FieldText;
using forms::FieldTexts;
using forms::FormFieldValue;
using forms::NoFieldValue;

AcroField field(std::string type, std::int64_t flags, std::optional<pdf::Object> value) {
    AcroField f;
    f.field_type = std::move(type);
    f.flags = flags;
    f.value = std::move(value);
    return f;
}

TEST(ReadFieldValue, ByFieldType) {
    const pdf::Document doc;
    pdf::Array choice;
    choice.items = {
        pdf::String{"a"}, pdf::Name{"b"}, pdf::Object{3}, pdf::Object{pdf::Dictionary{}}};
    const struct {
        std::string_view name;
        AcroField field;
        FormFieldValue expected;
    } cases[] = {
        {"push_button",
         field("Btn", forms::field_flag_push_button, pdf::Name{"On"}),
         NoFieldValue{}},
        {"radio", field("Btn", forms::field_flag_radio, pdf::Name{"2"}), FieldChoice{"2"}},
        {"radio_off", field("Btn", forms::field_flag_radio, pdf::Name{"Off"}), FieldChoice{}},
        {"check_on", field("Btn", 0, pdf::Name{"Yes"}), FieldCheck{1}},
        {"check_off", field("Btn", 0, pdf::Name{"Off"}), FieldCheck{0}},
        {"check_absent", field("Btn", 0, std::nullopt), FieldCheck{0}},
        {"choice_array", field("Ch", 0, choice), FieldTexts{{"a", "b", "3"}}},
        {"choice_single", field("Ch", 0, pdf::String{"x"}), FieldTexts{{"x"}}},
        {"choice_none", field("Ch", 0, std::nullopt), FieldTexts{}},
        {"text_line_breaks", field("Tx", 0, pdf::String{"a\r\nb\rc\n"}), FieldText{"a\nb\nc\n"}},
        {"text_array",
         field("Tx", 0, pdf::Array{{pdf::String{"first"}, pdf::String{"second"}}}),
         FieldText{"first"}},
        {"text_absent", field("Tx", 0, std::nullopt), FieldText{""}},
        {"signature", field("Sig", 0, pdf::String{"x"}), NoFieldValue{}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(read_field_value(doc, c.field), c.expected);
    }
}

TEST(ReadFieldValue, OwnObjectIsReadAgain) {
    pdf::Document doc;
    pdf::Dictionary dict;
    dict.set("V", pdf::ObjectId{6, 0});
    doc.set_object({5, 0}, dict);
    doc.set_object({6, 0}, pdf::String{"fresh"});
    AcroField f = field("Tx", 0, pdf::String{"stale"});
    f.own_id = pdf::ObjectId{5, 0};
    EXPECT_EQ(read_field_value(doc, f), FormFieldValue{FieldText{"fresh"}});
}

TEST(FieldValueDisplayTexts, Cases) {
    const std::vector<FieldOption> options{{"Apple", "a"}, {"Banana", "b"}, {"Again", "a"}};
    EXPECT_EQ(field_value_display_texts(options, FieldText{"typed"}), "typed");
    EXPECT_EQ(field_value_display_texts(options, FieldTexts{{"a", "c", "b"}}), "Apple, c, Banana");
    EXPECT_EQ(field_value_display_texts(options, FieldCheck{1}), "");
    EXPECT_EQ(field_value_display_texts({}, FieldTexts{}), "");
}

TEST(WinAnsiByteForChar, Table) {
    const struct {
        char32_t c;
        std::optional<std::uint8_t> byte;
    } cases[] = {
        {U' ', 0x20},
        {U'~', 0x7E},
        {0x7F, std::nullopt},
        {0x9F, std::nullopt},
        {0xA0, 0xA0},
        {U'é', 0xE9},
        {U'ÿ', 0xFF},
        {U'\t', 0x20},
        {0x2009, 0x20},
        {0x202F, 0x20},
        {0x20AC, 0x80},
        {0x2122, 0x99},
        {0x0152, 0x8C},
        {0x017E, 0x9E},
        {0x2026, 0x85},
        {0x03A9, std::nullopt},
        {0x0100, std::nullopt},
        {0x10, std::nullopt},
        {0x1F600, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<std::uint32_t>(c.c));
        EXPECT_EQ(winansi_byte_for_char(c.c), c.byte);
    }
}

TEST(WidgetLacksNormalAppearance, Cases) {
    pdf::Document doc;
    auto widget = [&](std::uint32_t number, std::optional<pdf::Object> ap) {
        pdf::Dictionary d;
        if (ap) {
            d.set("AP", *ap);
        }
        doc.set_object({number, 0}, d);
    };
    pdf::Dictionary with_n;
    with_n.set("N", pdf::ObjectId{99, 0});
    pdf::Dictionary only_d;
    only_d.set("D", pdf::ObjectId{99, 0});
    widget(1, std::nullopt);
    widget(2, pdf::Object{5});
    widget(3, only_d);
    widget(4, with_n);
    doc.set_object({6, 0}, with_n);
    widget(5, pdf::ObjectId{6, 0});
    EXPECT_TRUE(widget_lacks_normal_appearance(doc, {1, 0}));
    EXPECT_TRUE(widget_lacks_normal_appearance(doc, {2, 0}));
    EXPECT_TRUE(widget_lacks_normal_appearance(doc, {3, 0}));
    EXPECT_FALSE(widget_lacks_normal_appearance(doc, {4, 0}));
    EXPECT_FALSE(widget_lacks_normal_appearance(doc, {5, 0}));
    EXPECT_TRUE(widget_lacks_normal_appearance(doc, {77, 0}));
}

TEST(AcroformDictionaryMut, IndirectAndDirect) {
    pdf::Document doc;
    pdf::Dictionary catalog;
    pdf::Dictionary direct;
    direct.set("NeedAppearances", true);
    catalog.set("AcroForm", direct);
    doc.set_object({1, 0}, catalog);
    doc.set_object({5, 0}, pdf::Dictionary{});
    doc.set_object({6, 0}, pdf::Object{3});
    doc.trailer.set("Root", pdf::ObjectId{1, 0});

    auto found = acroform_dictionary_mut(doc, std::nullopt);
    ASSERT_TRUE(found);
    EXPECT_TRUE((*found)->has("NeedAppearances"));
    EXPECT_TRUE(acroform_dictionary_mut(doc, pdf::ObjectId{5, 0}));

    auto not_dict = acroform_dictionary_mut(doc, pdf::ObjectId{6, 0});
    ASSERT_FALSE(not_dict);
    EXPECT_EQ(
        error::to_string(not_dict.error()),
        "structure du document endommagée ou non prise en charge : /AcroForm illisible");

    doc.trailer.set("Root", pdf::Object{1});
    auto no_catalog = acroform_dictionary_mut(doc, std::nullopt);
    ASSERT_FALSE(no_catalog);
    EXPECT_EQ(
        error::to_string(no_catalog.error()),
        "structure du document endommagée ou non prise en charge : catalogue illisible");
}

} // namespace
} // namespace quorvane::core::document
