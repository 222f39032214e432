#include "core/src/form_script/action_script.hpp"

#include "core/src/pdf/layer.hpp"
#include "core/tests/support/pdf_builder.hpp"

#include <gtest/gtest.h>

#include <string>

namespace quorvane::core::form_script {
namespace {

// Objects 5 and 6: a script stream of `length` bytes and one whose filter
// cannot decode it; object 7: a script string in UTF-16BE.
pdf::Document scripts(std::size_t length) {
    quorvane::testing::PdfBuilder b;
    b.add(1, "<< /Type /Catalog /Pages 2 0 R >>");
    b.add(2, "<< /Type /Pages /Kids [] /Count 0 >>");
    b.add_stream(5, "<< >>", std::string(length, 'x'));
    b.add_stream(6, "<< /Filter /FlateDecode >>", "app.alert(1)");
    b.add(7, "<FEFF00E90074006500>");
    auto parsed =
        pdf::layer_parse(quorvane::testing::to_bytes(b.build("<< /Root 1 0 R >>")), std::nullopt);
    EXPECT_TRUE(parsed.has_value());
    return parsed ? std::move(parsed->document) : pdf::Document{};
}

pdf::Object reference(std::uint32_t number) {
    return pdf::Object{pdf::ObjectId{number, 0}};
}

TEST(ReadActionScriptText, EveryKindOfJsEntry) {
    const pdf::Document document = scripts(10);
    const struct {
        std::string_view name;
        pdf::Object js;
        ActionScriptKind kind;
        std::string text;
    } cases[] = {
        {"literal_string",
         pdf::Object{pdf::String{"this.print()", pdf::StringFormat::Literal}},
         ActionScriptKind::Text,
         "this.print()"},
        {"stream", reference(5), ActionScriptKind::Text, std::string(10, 'x')},
        {"undecodable_stream_uses_stored_bytes",
         reference(6),
         ActionScriptKind::Text,
         "app.alert(1)"},
        {"text_string_reference", reference(7), ActionScriptKind::Text, "\xC3\xA9te"},
        {"number", pdf::Object{std::int64_t{42}}, ActionScriptKind::NotAScript, ""},
        {"dangling_reference", reference(99), ActionScriptKind::NotAScript, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ActionScript script = read_action_script_text(document, c.js);
        EXPECT_EQ(script.kind, c.kind);
        EXPECT_EQ(script.text, c.text);
    }
}

TEST(ReadActionScriptText, LongerThanTheLimitIsTooLarge) {
    EXPECT_EQ(
        read_action_script_text(scripts(max_action_script_bytes), reference(5)).kind,
        ActionScriptKind::Text);
    const ActionScript over =
        read_action_script_text(scripts(max_action_script_bytes + 1), reference(5));
    EXPECT_EQ(over.kind, ActionScriptKind::TooLarge);
    EXPECT_TRUE(over.text.empty());
}

} // namespace
} // namespace quorvane::core::form_script
