#include "core/src/accessibility/text_entries.hpp"

#include "core/src/support/utf8.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace quorvane::core::accessibility {
namespace {

TEST(SetTextStringEntry, TrimmedTextIsSetAndBlankTextRemovesTheKey) {
    struct Case {
        const char* name;
        std::optional<std::string> text;
        std::optional<std::string> stored; // bytes of the string; none: key removed
    };
    const std::vector<Case> cases = {
        {"plain", std::string("  Photo du pont\n"), std::string("Photo du pont")},
        {"PDFDocEncoding", std::string("\u00A0é\u3000"), std::string("\xE9")},
        {"UTF-16", std::string("日本"), std::string("\xFE\xFF\x65\xE5\x67\x2C")},
        {"empty", std::string(""), std::nullopt},
        {"only white space", std::string(" \t\u2028 "), std::nullopt},
        {"absent", std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        pdf::Dictionary dict;
        dict.set("Alt", pdf::Object{pdf::String{"ancien", pdf::StringFormat::Literal}});
        dict.set("S", pdf::Object{pdf::Name{"Figure"}});
        set_text_string_entry(dict, "Alt", c.text);
        const pdf::Object* alt = dict.get("Alt");
        if (!c.stored) {
            EXPECT_EQ(alt, nullptr) << c.name;
        } else {
            ASSERT_NE(alt, nullptr) << c.name;
            EXPECT_EQ(std::get<pdf::String>(alt->value).bytes, *c.stored) << c.name;
        }
        EXPECT_NE(dict.get("S"), nullptr) << c.name;
    }
}

TEST(TrimUnicodeWhiteSpace, BothEndsOnly) {
    EXPECT_EQ(support::trim_unicode_white_space("\u2003 a \u00A0b\u0085"), "a \u00A0b");
    EXPECT_EQ(support::trim_unicode_white_space("\u200B x"), "\u200B x"); // U+200B is not white space
    EXPECT_EQ(support::trim_unicode_white_space("\xFF "), "\xFF");       // ill-formed bytes are kept
    EXPECT_EQ(support::trim_unicode_white_space(""), "");
}

} // namespace
} // namespace quorvane::core::accessibility
