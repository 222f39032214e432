#include "core/src/update/base64.hpp"

#include <gtest/gtest.h>

namespace quorvane::core::update {
namespace {

TEST(DecodeBase64Standard, DecodesTheStandardAlphabetAndSkipsPadding) {
    struct Case {
        const char* text;
        std::string bytes;
    };
    const Case cases[] = {
        {"TWFu", "Man"},
        {"TQ==", "M"},
        {"TQ", "M"},
        {"T=Q", "M"},
        {"", ""},
        {"+/+/", "\xfb\xff\xbf"},
        {"AAECAwQ=", std::string("\0\1\2\3\4", 5)},
    };
    for (const auto& c : cases) {
        const auto decoded = decode_base64_standard(c.text);
        ASSERT_TRUE(decoded.has_value()) << c.text;
        EXPECT_EQ(std::string(decoded->begin(), decoded->end()), c.bytes) << c.text;
    }
}

TEST(DecodeBase64Standard, AnyOtherCharacterFailsTheWholeText) {
    for (const char* text : {"TW Fu", "TWFu\n", "TW-u", "TW_u", "TWFu.", "é"}) {
        EXPECT_FALSE(decode_base64_standard(text).has_value()) << text;
    }
}

} // namespace
} // namespace quorvane::core::update
