#include "core/src/pdf/password.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

namespace quorvane::core::pdf {
namespace {

struct SaslCase {
    std::string_view name;
    std::string_view input;
    std::optional<std::string_view> output; // nullopt: refused with `kind`
    SaslprepError::Kind kind = SaslprepError::Kind::Other;
};

// RFC 4013 section 2 and its examples, with the stored-string rules.
const SaslCase sasl_cases[] = {
    {"ascii_unchanged", "user", "user"},
    {"latin_unchanged", "p\xC3\xA4ssw\xC3\xB6rd", "p\xC3\xA4ssw\xC3\xB6rd"},
    {"nbsp_becomes_space", "a\xC2\xA0" "b", "a b"},
    {"soft_hyphen_removed", "I\xC2\xADX", "IX"},
    {"roman_nine_nfkc", "\xE2\x85\xA8", "IX"},
    {"empty", "", ""},
    {"bell_prohibited", "a\x07", std::nullopt, SaslprepError::Kind::Prohibited},
    {"u0221_unassigned", "\xC8\xA1", std::nullopt, SaslprepError::Kind::Unassigned},
    {"rtl_then_digit_bidi", "\xD8\xA7" "1", std::nullopt, SaslprepError::Kind::Bidi},
    {"invalid_utf8", "a\xFF", std::nullopt, SaslprepError::Kind::InvalidUtf8},
};

void PrintTo(const SaslCase& c, std::ostream* os) {
    *os << c.name;
}

class Saslprep : public ::testing::TestWithParam<SaslCase> {};

TEST_P(Saslprep, PreparesOrRefuses) {
    const SaslCase& c = GetParam();
    auto out = saslprep(c.input);
    if (c.output) {
        ASSERT_TRUE(out) << out.error().message;
        EXPECT_EQ(*out, *c.output);
    } else {
        ASSERT_FALSE(out) << *out;
        EXPECT_EQ(out.error().kind, c.kind);
        EXPECT_FALSE(out.error().message.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Pdf, Saslprep, ::testing::ValuesIn(sasl_cases), [](const auto& p) {
    return std::string(p.param.name);
});

TEST(PasswordBytesR5R6, CutsAt127Bytes) {
    auto exact = password_bytes_r5_r6(std::string(127, 'a'));
    auto longer = password_bytes_r5_r6(std::string(200, 'b'));
    ASSERT_TRUE(exact && longer);
    EXPECT_EQ(*exact, std::string(127, 'a'));
    EXPECT_EQ(*longer, std::string(127, 'b'));
    // The cut counts bytes of the prepared text: 100 NBSPs (200 bytes) become
    // 100 spaces and are kept whole.
    std::string nbsps;
    for (int i = 0; i < 100; ++i) {
        nbsps += "\xC2\xA0";
    }
    auto spaces = password_bytes_r5_r6(nbsps);
    ASSERT_TRUE(spaces);
    EXPECT_EQ(*spaces, std::string(100, ' '));
}

} // namespace
} // namespace quorvane::core::pdf
