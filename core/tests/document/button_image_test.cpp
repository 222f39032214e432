#include "core/src/document/button_image.hpp"

#include "core/src/document/field_design.hpp"
#include "core/tests/document/field_design_test_support.hpp"

#include "core/tests/support/png_bytes.hpp"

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

// A PNG of `width` × `height` pixels, all of one colour.
std::vector<std::uint8_t> generated_png(int width, int height) {
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width * height) * 4);
    for (std::size_t i = 0; i < rgba.size(); i += 4) {
        rgba[i] = 200;
        rgba[i + 1] = 40;
        rgba[i + 2] = 40;
        rgba[i + 3] = 255;
    }
    return quorvane::testing::png_of(width, height, rgba);
}

TEST(DecodeFieldImage, TakesImagesAndRefusesOtherBytes) {
    auto image = decode_field_image(generated_png(4, 2));
    ASSERT_TRUE(image) << error::to_string(image.error());
    EXPECT_EQ(image->width, 4U);
    EXPECT_EQ(image->height, 2U);
    const std::string text = "pas une image";
    auto refused = decode_field_image(std::vector<std::uint8_t>(text.begin(), text.end()));
    ASSERT_FALSE(refused);
    EXPECT_TRUE(refused.error().is<error::ImageFile>());
}

TEST(SetButtonImage, ThePictureBecomesTheButtonsAppearance) {
    OpenDocument document = handle_loaded(design_form_pdf());
    ASSERT_TRUE(add_form_field(document, 0, {100, 100, 200, 150}, {.kind = NewFieldKind::Image}, "Photo"));
    auto image = decode_field_image(generated_png(8, 4));
    ASSERT_TRUE(image);
    auto set = set_button_image(document, "Photo", *image);
    ASSERT_TRUE(set) << error::to_string(set.error());
    const std::string bytes = current_bytes(document);
    EXPECT_EQ(qpdf_problems(bytes), "");
    const auto back = read_back(bytes);
    const pdf::Dictionary* widget = back.widget("Photo", 0);
    ASSERT_NE(widget, nullptr);
    auto normal = back.document.dereference(*pdf::dictionary_of(*widget->get("AP"))->get("N"));
    ASSERT_TRUE(normal);
    auto form = normal->object->as_stream();
    ASSERT_TRUE(form);
    // 8 × 4 pixels in a 100 × 50 box fill it exactly.
    EXPECT_NE((*form)->content.find("100 0 0 50 0 0 cm"), std::string::npos) << (*form)->content;
    const pdf::Object* resources = (*form)->dict.get("Resources");
    ASSERT_NE(resources, nullptr);
    const pdf::Object* xobjects = pdf::dictionary_of(*resources)->get("XObject");
    auto picture = back.document.dereference(*pdf::dictionary_of(*xobjects)->get("Im0"));
    ASSERT_TRUE(picture);
    const pdf::Object* subtype = (*picture->object->as_stream())->dict.get("Subtype");
    EXPECT_EQ(*subtype->as_name(), "Image");
}

TEST(SetButtonImage, RefusesFieldsThatAreNotPushButtons) {
    OpenDocument document = handle_loaded(design_form_pdf());
    auto image = decode_field_image(generated_png(2, 2));
    ASSERT_TRUE(image);
    auto text = set_button_image(document, "Nom", *image);
    ASSERT_FALSE(text);
    ASSERT_TRUE(text.error().is<error::InvalidParameter>());
    EXPECT_EQ(text.error().get_if<error::InvalidParameter>()->text, "le champ « Nom » n'est pas un bouton poussoir");
    auto unknown = set_button_image(document, "Absent", *image);
    ASSERT_FALSE(unknown);
    EXPECT_TRUE(unknown.error().is<error::FieldNotFound>());
    EXPECT_FALSE(document.modified);
}

} // namespace
} // namespace quorvane::core::document
