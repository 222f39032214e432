#include "core/src/navigation/web_address.hpp"

#include <gtest/gtest.h>

namespace quorvane::core::navigation {
namespace {

TEST(SafeWebAddress, OnlyWebPagesAndMailAddresses) {
    struct Case {
        std::string_view text;
        bool safe;
    };
    const Case cases[] = {
        {"http://example.org", true},
        {"HTTPS://example.org/a?b=c#d", true},
        {"https://x", true},
        {"https://", false},
        {"https:/", false},
        {"http:example.org", false},
        {"mailto:a", true},
        {"MailTo:someone@example.org", true},
        {"mailto:", false},
        {"javascript:alert(1)", false},
        {"file:///etc/passwd", false},
        {"ftp://example.org", false},
        {"data:text/html,x", false},
        {"example.org", false},
        {"", false},
        {"https://exa mple.org", false},
        {"https://example.org/\tx", false},
        {"https://example.org/\x7f", false},
        {"https://example.org/\u00a0", false},
        {"https://example.org/\u0085", false},
        {"https://example.org/\u3000", false},
        {"https://example.org/caf\u00e9", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(is_safe_web_address(c.text), c.safe) << "'" << c.text << "'";
    }
}

TEST(SafeWebAddress, BlanksAndControls) {
    EXPECT_TRUE(is_blank_or_control(U' '));
    EXPECT_TRUE(is_blank_or_control(U'\0'));
    EXPECT_TRUE(is_blank_or_control(U'\u009f'));
    EXPECT_TRUE(is_blank_or_control(U'\u2009'));
    EXPECT_FALSE(is_blank_or_control(U'a'));
    EXPECT_FALSE(is_blank_or_control(U'\u00e9'));
    EXPECT_FALSE(is_blank_or_control(U'\u20ac'));
}

} // namespace
} // namespace quorvane::core::navigation
