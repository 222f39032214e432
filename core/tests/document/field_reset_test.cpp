#include "core/src/document/field_reset.hpp"

#include "core/tests/document/field_design_test_support.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quorvane::core::document {
namespace {

using quorvane::testing::current_bytes;
using quorvane::testing::design_form_pdf;
using quorvane::testing::handle_loaded;
using quorvane::testing::qpdf_problems;
using quorvane::testing::read_back;
using Mode = FormResetRequest::Mode;

TEST(ResetCovers, ByModeAndListedNames) {
    const struct {
        std::optional<FormResetRequest> request;
        std::string name;
        bool covered;
    } cases[] = {
        {std::nullopt, "a", true},
        {FormResetRequest{Mode::AllFields, {"x"}}, "a", true},
        {FormResetRequest{Mode::OnlyListed, {}}, "a", false},
        {FormResetRequest{Mode::OnlyListed, {"a"}}, "a", true},
        {FormResetRequest{Mode::OnlyListed, {"a"}}, "a.b", true},
        {FormResetRequest{Mode::OnlyListed, {"a"}}, "ab", false},
        {FormResetRequest{Mode::AllExceptListed, {}}, "a", true},
        {FormResetRequest{Mode::AllExceptListed, {"a"}}, "a.b", false},
        {FormResetRequest{Mode::AllExceptListed, {"a"}}, "b", true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(reset_covers(c.request, c.name), c.covered) << c.name;
    }
}

// The field's /V as the bytes hold it, "absent" when there is none.
std::string value_text(const quorvane::testing::ReadBack& back, std::string_view name) {
    const forms::AcroField* field = back.field(name);
    if (field == nullptr || !field->value) {
        return "absent";
    }
    if (auto text = forms::resolve_pdf_text_string(back.document, *field->value)) {
        return *text;
    }
    return "?";
}

std::string shown_state(const quorvane::testing::ReadBack& back, std::string_view name) {
    const pdf::Object* as = back.widget(name, 0)->get("AS");
    return as != nullptr && as->as_name() ? std::string(*as->as_name()) : "absent";
}

TEST(ResetFormFields, WritesOnlyTheFieldsThatDifferFromTheirDefault) {
    OpenDocument document = handle_loaded(design_form_pdf());
    auto written = reset_form_fields(document, std::nullopt);
    ASSERT_TRUE(written) << error::to_string(written.error());
    // Texte1 (abc, default def) and Case1 (checked, no default); the others
    // already hold their empty default.
    EXPECT_EQ(*written, 2U);
    const std::string bytes = current_bytes(document);
    EXPECT_EQ(qpdf_problems(bytes), "");
    const auto back = read_back(bytes);
    EXPECT_EQ(value_text(back, "Texte1"), "def");
    EXPECT_EQ(value_text(back, "Case1"), "Off");
    EXPECT_EQ(shown_state(back, "Case1"), "Off");
    EXPECT_EQ(value_text(back, "Nom"), "absent");

    const std::uint64_t counter = document.edit_counter;
    auto again = reset_form_fields(document, std::nullopt);
    ASSERT_TRUE(again);
    EXPECT_EQ(*again, 0U);
    EXPECT_EQ(document.edit_counter, counter) << "nothing differed, nothing was written";
}

TEST(ResetFormFields, ListedFieldsOnlyOrAllButThem) {
    const struct {
        FormResetRequest request;
        std::uint64_t written;
        std::string_view text; // Texte1 after the reset
        std::string_view check; // Case1 after the reset
    } cases[] = {
        {{Mode::OnlyListed, {"Case1"}}, 1, "abc", "Off"},
        {{Mode::AllExceptListed, {"Case1"}}, 1, "def", "Yes"},
        {{Mode::AllExceptListed, {}}, 2, "def", "Off"},
        {{Mode::OnlyListed, {}}, 0, "abc", "Yes"},
    };
    for (const auto& c : cases) {
        OpenDocument document = handle_loaded(design_form_pdf());
        auto written = reset_form_fields(document, c.request);
        ASSERT_TRUE(written) << error::to_string(written.error());
        EXPECT_EQ(*written, c.written);
        const auto back = read_back(current_bytes(document));
        EXPECT_EQ(value_text(back, "Texte1"), c.text);
        EXPECT_EQ(value_text(back, "Case1"), c.check);
    }
}

TEST(ResetFormFields, ARadioGroupShowsItsDefaultButton) {
    quorvane::testing::PdfBuilder b;
    b.add(1, "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [11 0 R] >> >>");
    b.add(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    b.add(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Annots [12 0 R 13 0 R] >>");
    b.add(11, "<< /FT /Btn /Ff 49152 /T (R) /V /1 /DV /2 /Kids [12 0 R 13 0 R] >>");
    b.add(12, "<< /Type /Annot /Subtype /Widget /Parent 11 0 R /Rect [0 0 10 10] /P 3 0 R /AS /1 "
              "/AP << /N << /1 20 0 R /Off 20 0 R >> >> >>");
    b.add(13, "<< /Type /Annot /Subtype /Widget /Parent 11 0 R /Rect [20 0 30 10] /P 3 0 R /AS /Off "
              "/AP << /N << /2 20 0 R /Off 20 0 R >> >> >>");
    b.add_stream(20, "<< /Type /XObject /Subtype /Form /BBox [0 0 10 10] >>", "");
    OpenDocument document = handle_loaded(b.build("<< /Root 1 0 R >>"));
    auto written = reset_form_fields(document, std::nullopt);
    ASSERT_TRUE(written) << error::to_string(written.error());
    EXPECT_EQ(*written, 1U);
    const auto back = read_back(current_bytes(document));
    const forms::AcroField* field = back.field("R");
    ASSERT_NE(field, nullptr);
    const auto state = [&](std::size_t i) {
        return std::string(*(*back.document.get_dictionary(field->widgets[i].id))->get("AS")->as_name());
    };
    EXPECT_EQ(state(0), "Off");
    EXPECT_EQ(state(1), "2");
}

} // namespace
} // namespace quorvane::core::document
