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
    {"nbsp_becomes_space",
     "a\xC2\xA0"
     "b",
     "a b"},
    {"soft_hyphen_removed", "I\xC2\xADX", "IX"},
    {"roman_nine_nfkc", "\xE2\x85\xA8", "IX"},
    {"empty", "", ""},
    {"bell_prohibited", "a\x07", std::nullopt, SaslprepError::Kind::Prohibited},
    {"u0221_unassigned", "\xC8\xA1", std::nullopt, SaslprepError::Kind::Unassigned},
    {"rtl_then_digit_bidi",
     "\xD8\xA7"
     "1",
     std::nullopt,
     SaslprepError::Kind::Bidi},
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

// PDFDocEncoding agrees with Latin-1 on most of 0x20-0xFF but not on 0x80-0xA0
// (bullet, dagger, euro …) nor 0x18-0x1F (breve, caron …).
TEST(PasswordBytesR2to4, EncodesInPdfDocEncodingAndLeavesOutTheRest) {
    struct Case {
        std::string_view name;
        std::string_view utf8;
        std::string_view bytes;
    };
    const Case cases[] = {
        {"ascii", "secret", "secret"},
        {"latin1_letter", "caf\xC3\xA9", "caf\xE9"},
        {"euro_is_0xa0",
         "\xE2\x82\xAC"
         "5",
         "\xA0"
         "5"},
        {"bullet_is_0x80", "\xE2\x80\xA2", "\x80"},
        {"oe_ligature_is_0x9c", "\xC5\x93", "\x9C"},
        {"cjk_left_out",
         "a\xE4\xB8\xAD"
         "b",
         "ab"},
        {"c1_control_left_out",
         "a\xC2\x80"
         "b",
         "ab"},
        {"empty", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(password_bytes_r2_to_r4(c.utf8), c.bytes);
    }
}

TEST(IsUnrepresentableInAes128Password, FollowsPdfDocEncodingBytes) {
    struct Case {
        std::string_view name;
        char32_t c;
        bool unrepresentable;
    };
    const Case cases[] = {
        {"ascii_letter", U'a', false},
        {"e_acute", U'\u00E9', false},
        {"y_diaeresis", U'\u00FF', false},
        {"euro", U'\u20AC', true},        // has a byte (0xA0), but not its own value
        {"oe_ligature", U'\u0153', true}, // likewise 0x9C
        {"c1_control", U'\u0080', true},  // 0x80 decodes to the bullet
        {"soft_hyphen", U'\u00AD', true}, // 0xAD is undefined
        {"nbsp", U'\u00A0', true},        // 0xA0 decodes to the euro sign
        {"breve_slot", U'\u0018', true},  // 0x18 decodes to a breve
        {"cjk", U'\u4E2D', true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(is_unrepresentable_in_aes128_password(c.c), c.unrepresentable);
    }
}

} // namespace
} // namespace quorvane::core::pdf
