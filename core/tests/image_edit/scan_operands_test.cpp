#include "core/src/image_edit/scan_operands.hpp"

#include "core/src/image_edit/sharing.hpp"
#include "core/src/text_edit/content/content.hpp"

#include <gtest/gtest.h>

namespace quorvane::core::image_edit {
namespace {

std::vector<text_edit::content::ContentToken> operands_of(std::string_view content) {
    return text_edit::content::parse_content_operations(content, content_operation_appender())
        .at(0)
        .operands;
}

TEST(RectFromOperands, LastFourFiniteNumbers) {
    EXPECT_EQ(rect_from_operands(operands_of("9 1 2 3 4 re")), (OperandRect{1, 2, 3, 4}));
    EXPECT_FALSE(rect_from_operands(operands_of("1 2 3 re")).has_value());
    EXPECT_FALSE(rect_from_operands(operands_of("1 2 /W 4 re")).has_value());
    const std::string huge = "1" + std::string(50, '0');
    // Numbers are clamped to the finite range by the lexer, so they still count.
    EXPECT_TRUE(rect_from_operands(operands_of("0 0 " + huge + " 1 re")).has_value());
}

TEST(FormResourcesDictionary, ResolvedDictionaryOnly) {
    pdf::Document document;
    pdf::Dictionary resources;
    resources.set("ProcSet", pdf::Object{pdf::Array{}});
    document.set_object(pdf::ObjectId{3, 0}, pdf::Object{resources});
    pdf::Dictionary form;
    EXPECT_EQ(form_resources_dictionary(document, form), nullptr);
    form.set("Resources", pdf::Object{pdf::ObjectId{3, 0}});
    const pdf::Dictionary* found = form_resources_dictionary(document, form);
    ASSERT_NE(found, nullptr);
    EXPECT_TRUE(found->has("ProcSet"));
    form.set("Resources", pdf::Object{pdf::ObjectId{4, 0}});
    EXPECT_EQ(form_resources_dictionary(document, form), nullptr) << "missing object";
    form.set("Resources", pdf::Object{pdf::Name{"R"}});
    EXPECT_EQ(form_resources_dictionary(document, form), nullptr) << "wrong kind";
    form.set("Resources", pdf::Object{resources});
    EXPECT_NE(form_resources_dictionary(document, form), nullptr) << "direct dictionary";
}

} // namespace
} // namespace quorvane::core::image_edit
