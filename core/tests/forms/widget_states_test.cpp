#include "core/src/forms/widget_states.hpp"

#include "core/src/pdf/layer.hpp"
#include "core/tests/support/pdf_builder.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace quorvane::core::forms {
namespace {

TEST(NameEntryUnlessOff, NamesOtherThanOffReferencesFollowed) {
    quorvane::testing::PdfBuilder b;
    b.add(1, "<< /Type /Catalog /Pages 2 0 R >>");
    b.add(2, "<< /Type /Pages /Kids [] /Count 0 >>");
    b.add(5, "/Yes");
    b.add(6, "<< /Direct /On /Indirect 5 0 R /Off /Off /Text (On) /Dangling 9 0 R >>");
    auto parsed =
        pdf::layer_parse(quorvane::testing::to_bytes(b.build("<< /Root 1 0 R >>")), std::nullopt);
    ASSERT_TRUE(parsed.has_value());
    const pdf::Object* object = parsed->document.find(pdf::ObjectId{6, 0});
    ASSERT_NE(object, nullptr);
    auto dict = object->as_dict();
    ASSERT_TRUE(dict.has_value());
    const struct {
        std::string_view key;
        std::optional<std::string> expected;
    } cases[] = {
        {"Direct", "On"},
        {"Indirect", "Yes"},
        {"Off", std::nullopt},
        {"Text", std::nullopt},
        {"Dangling", std::nullopt},
        {"Missing", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(name_entry_unless_off(parsed->document, **dict, c.key), c.expected);
    }
}

} // namespace
} // namespace quorvane::core::forms
