#include "core/src/update/release_version.hpp"

#include <gtest/gtest.h>

#include <string>

namespace quorvane::core::update {
namespace {

TEST(ParseReleaseVersion, AcceptsSemanticVersionsAndDisplaysThemAsWritten) {
    const char* same[] = {
        "0.0.0", "1.2.3", "1.2.3-0", "1.2.3-0a", "1.2.3-rc-1", "1.2.3+build.007", "1.0.0-alpha.1+x-y",
        "18446744073709551615.0.0",
    };
    for (const char* text : same) {
        const auto v = parse_release_version(text);
        ASSERT_TRUE(v.has_value()) << text;
        EXPECT_EQ(fmt_release_version(*v), text);
    }
    EXPECT_EQ(fmt_release_version(*parse_release_version("v1.2.3")), "1.2.3");
    EXPECT_EQ(fmt_release_version(*parse_release_version("V1.2.3")), "1.2.3");
    const auto rc = parse_release_version("1.2.3-rc-1");
    ASSERT_EQ(rc->pre.size(), 1u) << "hyphens after the first belong to the identifier";
    // Digits beyond 64 bits are an alphanumeric identifier, not a number.
    const auto big = parse_release_version("1.2.3-18446744073709551616");
    ASSERT_TRUE(big.has_value());
    EXPECT_TRUE(std::holds_alternative<std::string>(big->pre[0]));
}

TEST(ParseReleaseVersion, RefusesAnyDeviation) {
    const char* refused[] = {
        " 1.2.3", "1.2", "1.2.3.4", "01.2.3", "1.02.3", "1.2.3-01", "1.2.3-", "1.2.3+", "1.2.3-a..b",
        "1.2.3-a_b", "1.2.3+a_b", "18446744073709551616.0.0", "1.2.x", "", "v", "1..3", "-1.2.3",
    };
    for (const char* text : refused) {
        EXPECT_FALSE(parse_release_version(text).has_value()) << text;
    }
}

TEST(ParseReleaseVersion, LimitsTheTextTo128Bytes) {
    std::string text = "1.2.3-";
    text += std::string(128 - text.size(), 'a');
    ASSERT_EQ(text.size(), 128u);
    EXPECT_TRUE(parse_release_version(text).has_value());
    text += 'a';
    EXPECT_FALSE(parse_release_version(text).has_value());
}

TEST(ReleaseVersionOrder, FollowsSemanticVersionPrecedence) {
    const char* ascending[] = {
        "1.0.0-alpha", "1.0.0-alpha.1", "1.0.0-alpha.beta", "1.0.0-beta", "1.0.0-beta.2",
        "1.0.0-beta.11", "1.0.0-rc.1", "1.0.0", "1.0.1", "1.1.0", "2.0.0",
    };
    for (std::size_t i = 0; i + 1 < std::size(ascending); ++i) {
        const auto a = *parse_release_version(ascending[i]);
        const auto b = *parse_release_version(ascending[i + 1]);
        EXPECT_TRUE(a < b) << ascending[i] << " < " << ascending[i + 1];
        EXPECT_TRUE(b > a);
        EXPECT_FALSE(a == b);
    }
    EXPECT_TRUE(*parse_release_version("1.2.3+a") == *parse_release_version("1.2.3+b"));
    EXPECT_TRUE(*parse_release_version("v0.1.25") == *parse_release_version("0.1.25"));
    EXPECT_TRUE(*parse_release_version("1.0.0-a") < *parse_release_version("1.0.0-ab"));
}

} // namespace
} // namespace quorvane::core::update
