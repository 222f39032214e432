#include "core/src/document/field_design.hpp"

#include "core/src/form_write/button_state.hpp"
#include "core/tests/document/field_design_test_support.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace quorvane::core::document {
namespace {

using quorvane::testing::current_bytes;
using quorvane::testing::design_form_pdf;
using quorvane::testing::handle_loaded;
using quorvane::testing::qpdf_problems;
using quorvane::testing::read_back;

void expect_rect_near(const std::array<float, 4>& got, const std::array<float, 4>& want) {
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(got[i], want[i], 0.01F) << "coordinate " << i;
    }
}

// The bytes after a change, checked by qpdf and reopened by the engine.
std::string checked_bytes(const OpenDocument& document) {
    const std::string bytes = current_bytes(document);
    EXPECT_EQ(qpdf_problems(bytes), "");
    OpenDocument reopened = handle_loaded(bytes);
    EXPECT_EQ(current_bytes(reopened).empty(), false);
    return bytes;
}

std::string error_text(const error::CoreError& error) {
    return error::to_string(error);
}

// The text of an InvalidParameter error, empty for another error.
std::string refusal_text(const error::CoreError& error) {
    const auto* invalid = error.get_if<error::InvalidParameter>();
    return invalid != nullptr ? invalid->text : std::string();
}

bool is_name_taken(const error::CoreError& error) {
    const auto* design = error.get_if<error::FieldDesign>();
    return design != nullptr && design->problem.kind == error::FieldDesignProblem::Kind::DuplicateName;
}

TEST(FieldNames, TheFirstFreeNumberFollowsTheBase) {
    const struct {
        std::vector<std::string> names;
        std::string_view base;
        std::string_view expected;
    } cases[] = {
        {{}, "Texte", "Texte1"},
        {{"Texte1"}, "Texte", "Texte2"},
        {{"Texte1", "Texte2"}, "Texte", "Texte3"},
        {{"Texte2"}, "Texte", "Texte1"},
        {{"Nom", "Nom 1"}, "Nom ", "Nom 2"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(unique_name_among(c.names, c.base), c.expected) << c.base;
    }
}

TEST(FieldNames, ReadFromTheDocument) {
    OpenDocument document = handle_loaded(design_form_pdf());
    auto names = form_field_names(document);
    ASSERT_TRUE(names) << error_text(names.error());
    EXPECT_EQ(*names, (std::vector<std::string>{"Texte1", "Choix1", "Case1", "Nom", "Nom 1", "Seul"}));
    auto next = unique_field_name(document, "Texte");
    ASSERT_TRUE(next);
    EXPECT_EQ(*next, "Texte2");
}

TEST(AddFormField, EveryKindMakesAFieldWithItsAppearance) {
    const struct {
        NewFieldKind::Kind kind;
        std::string_view type;
        std::int64_t flags;
        bool states; // the normal appearance is a set of states
    } cases[] = {
        {NewFieldKind::Text, "Tx", 0, false},
        {NewFieldKind::MultilineText, "Tx", forms::field_flag_multiline, false},
        {NewFieldKind::CheckBox, "Btn", 0, true},
        {NewFieldKind::RadioButton, "Btn", forms::field_flag_radio | forms::field_flag_no_toggle_off, true},
        {NewFieldKind::DropDown, "Ch", forms::field_flag_combo, false},
        {NewFieldKind::ListBox, "Ch", 0, false},
        {NewFieldKind::PushButton, "Btn", forms::field_flag_push_button, false},
        {NewFieldKind::Date, "Tx", 0, false},
        {NewFieldKind::Signature, "Sig", 0, false},
        {NewFieldKind::Password, "Tx", forms::field_flag_password, false},
        {NewFieldKind::Image, "Btn", forms::field_flag_push_button, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        OpenDocument document = handle_loaded(design_form_pdf());
        const NewFieldKind kind{.kind = c.kind, .group_name = "Neuf", .on_state = "1"};
        auto name = add_form_field(document, 0, {100, 300, 220, 324}, kind, "Neuf");
        ASSERT_TRUE(name) << error_text(name.error());
        EXPECT_EQ(*name, "Neuf");
        EXPECT_TRUE(document.modified);
        const auto back = read_back(checked_bytes(document));
        const forms::AcroField* field = back.field("Neuf");
        ASSERT_NE(field, nullptr);
        EXPECT_EQ(field->field_type, c.type);
        EXPECT_EQ(field->flags, c.flags);
        ASSERT_EQ(field->widgets.size(), 1U);
        EXPECT_EQ(field->widgets[0].page, 0U);
        expect_rect_near(back.rect("Neuf", 0), {100, 300, 220, 324});
        const pdf::Dictionary* widget = back.widget("Neuf", 0);
        ASSERT_NE(widget, nullptr);
        const pdf::Object* ap = widget->get("AP");
        ASSERT_NE(ap, nullptr);
        const pdf::Object* normal = pdf::dictionary_of(*ap)->get("N");
        ASSERT_NE(normal, nullptr);
        EXPECT_EQ(normal->kind() == pdf::Kind::Dictionary, c.states);
        if (c.states) {
            EXPECT_TRUE(pdf::dictionary_of(*normal)->has("Off"));
        }
        EXPECT_EQ(back.field("Texte1") != nullptr, true) << "the other fields stay";
    }
}

TEST(AddFormField, ImageButtonsAskForTheirPicture) {
    OpenDocument document = handle_loaded(design_form_pdf());
    ASSERT_TRUE(add_form_field(document, 0, {10, 10, 60, 60}, {.kind = NewFieldKind::Image}, "Image1"));
    const auto back = read_back(checked_bytes(document));
    const pdf::Object* action = back.widget("Image1", 0)->get("A");
    ASSERT_NE(action, nullptr);
    const auto script = pdf::dictionary_of(*action)->get("JS")->as_string();
    ASSERT_TRUE(script);
    EXPECT_NE((*script)->bytes.find("buttonImportIcon"), std::string::npos);
}

TEST(AddFormField, RadioJoinsAnExistingGroupOrStartsItsOwn) {
    OpenDocument document = handle_loaded(design_form_pdf());
    const NewFieldKind third{.kind = NewFieldKind::RadioButton, .group_name = "Choix1", .on_state = "3"};
    auto joined = add_form_field(document, 0, {110, 600, 124, 614}, third, "Radio1");
    ASSERT_TRUE(joined) << error_text(joined.error());
    EXPECT_EQ(*joined, "Choix1");
    auto clash = add_form_field(document, 0, {130, 600, 144, 614}, third, "Radio1");
    ASSERT_FALSE(clash);
    EXPECT_EQ(refusal_text(clash.error()), "le groupe a déjà un bouton « 3 »");

    const NewFieldKind own{.kind = NewFieldKind::RadioButton, .group_name = "Radio1", .on_state = "1"};
    auto started = add_form_field(document, 1, {20, 20, 34, 34}, own, "Radio1");
    ASSERT_TRUE(started) << error_text(started.error());
    EXPECT_EQ(*started, "Radio1");

    const auto back = read_back(checked_bytes(document));
    const forms::AcroField* group = back.field("Choix1");
    ASSERT_NE(group, nullptr);
    ASSERT_EQ(group->widgets.size(), 3U);
    EXPECT_EQ(form_write::button_on_state_name(back.document, group->widgets[2].id), "3");
    const forms::AcroField* single = back.field("Radio1");
    ASSERT_NE(single, nullptr);
    ASSERT_EQ(single->widgets.size(), 1U);
    EXPECT_EQ(single->widgets[0].page, 1U);
    expect_rect_near(back.rect("Radio1", 0), {20, 20, 34, 34});
}

TEST(AddFormField, RefusesTakenNamesAndPagesBeyondTheDocument) {
    OpenDocument document = handle_loaded(design_form_pdf());
    auto taken = add_form_field(document, 0, {0, 0, 10, 10}, {}, "Nom");
    ASSERT_FALSE(taken);
    EXPECT_TRUE(is_name_taken(taken.error()));
    auto beyond = add_form_field(document, 2, {0, 0, 10, 10}, {}, "Loin");
    ASSERT_FALSE(beyond);
    EXPECT_TRUE(beyond.error().is<error::PageOutOfRange>());
    EXPECT_FALSE(document.modified);
}

TEST(SetWidgetRectangles, MovesWidgetsOnPlainAndTurnedPages) {
    OpenDocument document = handle_loaded(design_form_pdf());
    ASSERT_TRUE(add_form_field(document, 1, {40, 50, 140, 70}, {}, "Tourne"));
    const std::vector<FieldWidgetMove> moves{
        {.widget = {"Texte1", 0}, .rect = {10, 20, 90, 44}},
        {.widget = {"Choix1", 1}, .rect = {300, 320, 286, 306}}, // corners in another order
        {.widget = {"Tourne", 0}, .rect = {60, 80, 200, 100}},
    };
    auto moved = set_widget_rectangles(document, moves);
    ASSERT_TRUE(moved) << error_text(moved.error());
    const auto back = read_back(checked_bytes(document));
    expect_rect_near(back.rect("Texte1", 0), {10, 20, 90, 44});
    expect_rect_near(back.rect("Choix1", 1), {286, 306, 300, 320});
    expect_rect_near(back.rect("Tourne", 0), {60, 80, 200, 100});
    expect_rect_near(back.rect("Choix1", 0), {50, 186, 64, 200});

    auto unknown = set_widget_rectangles(document, std::vector<FieldWidgetMove>{{{"Absent", 0}, {0, 0, 1, 1}}});
    ASSERT_FALSE(unknown);
    EXPECT_TRUE(unknown.error().is<error::FieldNotFound>());
    auto beyond = set_widget_rectangles(document, std::vector<FieldWidgetMove>{{{"Nom", 1}, {0, 0, 1, 1}}});
    ASSERT_FALSE(beyond);
    EXPECT_TRUE(beyond.error().is<error::InvalidParameter>());
}

TEST(DeleteFormFieldWidget, RemovesTheWidgetAndAnEmptiedField) {
    OpenDocument document = handle_loaded(design_form_pdf());
    ASSERT_TRUE(delete_form_field_widget(document, "Choix1", 1));
    ASSERT_TRUE(delete_form_field_widget(document, "Texte1", 0));
    const auto back = read_back(checked_bytes(document));
    EXPECT_EQ(back.field("Texte1"), nullptr);
    const forms::AcroField* group = back.field("Choix1");
    ASSERT_NE(group, nullptr);
    ASSERT_EQ(group->widgets.size(), 1U);
    expect_rect_near(back.rect("Choix1", 0), {50, 186, 64, 200});
    auto page = back.document.get_dictionary(back.tree.page_ids[0]);
    const auto annots = (*page)->get("Annots")->as_array();
    ASSERT_TRUE(annots);
    EXPECT_EQ((*annots)->items.size(), 5U);

    auto unknown = delete_form_field_widget(document, "Texte1", 0);
    ASSERT_FALSE(unknown);
    EXPECT_TRUE(unknown.error().is<error::FieldNotFound>());
}

TEST(DuplicateFormFieldWidget, CopiesTwelvePointsRightAndDown) {
    OpenDocument document = handle_loaded(design_form_pdf());
    auto copy = duplicate_form_field_widget(document, "Nom", 0, "Nom 2");
    ASSERT_TRUE(copy) << error_text(copy.error());
    EXPECT_EQ(*copy, "Nom 2");
    auto radio = duplicate_form_field_widget(document, "Choix1", 1, "3");
    ASSERT_TRUE(radio) << error_text(radio.error());
    EXPECT_EQ(*radio, "Choix1");
    const auto back = read_back(checked_bytes(document));
    expect_rect_near(back.rect("Nom", 0), {200, 80, 300, 100});
    expect_rect_near(back.rect("Nom 2", 0), {212, 92, 312, 112});
    EXPECT_EQ(back.field("Nom 2")->field_type, "Tx");
    const forms::AcroField* group = back.field("Choix1");
    ASSERT_EQ(group->widgets.size(), 3U);
    expect_rect_near(back.rect("Choix1", 2), {92, 198, 106, 212});
    EXPECT_EQ(form_write::button_on_state_name(back.document, group->widgets[2].id), "3");
}

TEST(DuplicateFormFieldWidget, RefusesTakenNamesOnStatesAndUnknownFields) {
    OpenDocument document = handle_loaded(design_form_pdf());
    auto taken = duplicate_form_field_widget(document, "Nom", 0, "Nom 1");
    ASSERT_FALSE(taken);
    EXPECT_TRUE(is_name_taken(taken.error()));
    auto clash = duplicate_form_field_widget(document, "Choix1", 0, "2");
    ASSERT_FALSE(clash);
    EXPECT_EQ(refusal_text(clash.error()), "le groupe a déjà un bouton « 2 »");
    auto unknown = duplicate_form_field_widget(document, "Absent", 0, "Absent 1");
    ASSERT_FALSE(unknown);
    EXPECT_TRUE(unknown.error().is<error::FieldNotFound>());
    EXPECT_FALSE(document.modified);
}

TEST(DuplicateFormFieldWidget, ARadioFieldThatIsItsOwnButtonGrowsIntoAGroup) {
    OpenDocument document = handle_loaded(design_form_pdf());
    auto copy = duplicate_form_field_widget(document, "Seul", 0, "B");
    ASSERT_TRUE(copy) << error_text(copy.error());
    EXPECT_EQ(*copy, "Seul");
    const NewFieldKind third{.kind = NewFieldKind::RadioButton, .group_name = "Seul", .on_state = "C"};
    ASSERT_TRUE(add_form_field(document, 0, {450, 380, 464, 394}, third, "Autre"));
    const auto back = read_back(checked_bytes(document));
    const forms::AcroField* seul = back.field("Seul");
    ASSERT_NE(seul, nullptr);
    ASSERT_EQ(seul->widgets.size(), 3U);
    EXPECT_EQ(form_write::button_on_state_name(back.document, seul->widgets[0].id), "A");
    EXPECT_EQ(form_write::button_on_state_name(back.document, seul->widgets[1].id), "B");
    EXPECT_EQ(form_write::button_on_state_name(back.document, seul->widgets[2].id), "C");
    EXPECT_EQ(seul->flags, forms::field_flag_radio | forms::field_flag_no_toggle_off);
    EXPECT_EQ(back.tree.fields.size(), 6U);
}

} // namespace
} // namespace quorvane::core::document
