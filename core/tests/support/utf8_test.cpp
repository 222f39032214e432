#include "core/src/support/utf8.hpp"

#include <gtest/gtest.h>
#include <unicode/ustring.h>

#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace quorvane::core::support {
namespace {

constexpr std::string_view fffd = "\xEF\xBF\xBD";

struct LossyCase {
    const char* name;
    std::string_view bytes;
    std::string expected;
};

void PrintTo(const LossyCase& c, std::ostream* os) {
    *os << c.name;
}

std::string repeat_fffd(int count) {
    std::string out;
    for (int i = 0; i < count; ++i) {
        out += fffd;
    }
    return out;
}

class Utf8Lossy : public ::testing::TestWithParam<LossyCase> {};

TEST_P(Utf8Lossy, ReplacesEachMaximalIllFormedSubsequence) {
    EXPECT_EQ(utf8_lossy(GetParam().bytes), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases,
    Utf8Lossy,
    ::testing::Values(
        LossyCase{"ascii", "abc", "abc"},
        LossyCase{"two_bytes", "\xC3\xA9", "\xC3\xA9"},
        LossyCase{"four_bytes", "\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
        LossyCase{"stray_byte", "a\xFFz", "a" + repeat_fffd(1) + "z"},
        LossyCase{"truncated_sequence_is_one_unit", "\xE2\x82", repeat_fffd(1)},
        LossyCase{"truncated_then_ascii", "\xE2\x82z", repeat_fffd(1) + "z"},
        LossyCase{"surrogate_byte_by_byte", "\xED\xA0\x80", repeat_fffd(3)},
        LossyCase{"overlong_byte_by_byte", "\xC0\xAF", repeat_fffd(2)},
        LossyCase{"above_unicode", "\xF4\x90\x80\x80", repeat_fffd(4)},
        LossyCase{"lone_continuations", "\x80\xBF", repeat_fffd(2)},
        LossyCase{"written_replacement_kept", "\xEF\xBF\xBD", "\xEF\xBF\xBD"}),
    [](const auto& p) { return std::string(p.param.name); });

// ICU substitutes the same units: any byte string decodes alike in both.
TEST(Utf8Lossy, AgreesWithIcuOnRandomBytes) {
    std::mt19937 random(7);
    // Bytes drawn mostly from the lead and continuation ranges.
    const std::vector<unsigned char> alphabet = {'a',  0x7F, 0x80, 0x8F, 0x90, 0x9F, 0xA0,
                                                 0xBF, 0xC0, 0xC2, 0xDF, 0xE0, 0xE1, 0xED,
                                                 0xEF, 0xF0, 0xF1, 0xF4, 0xF5, 0xFF};
    std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
    for (int round = 0; round < 3000; ++round) {
        std::string bytes;
        for (int i = 0; i < 12; ++i) {
            bytes.push_back(static_cast<char>(alphabet[pick(random)]));
        }
        std::vector<UChar> utf16(bytes.size() + 1);
        int32_t length = 0;
        UErrorCode status = U_ZERO_ERROR;
        u_strFromUTF8WithSub(
            utf16.data(),
            static_cast<int32_t>(utf16.size()),
            &length,
            bytes.data(),
            static_cast<int32_t>(bytes.size()),
            0xFFFD,
            nullptr,
            &status);
        ASSERT_TRUE(U_SUCCESS(status));
        const std::u16string units(utf16.begin(), utf16.begin() + length);
        EXPECT_EQ(utf8_lossy(bytes), utf16_to_utf8(units)) << ::testing::PrintToString(bytes);
        EXPECT_EQ(to_utf8(decode_utf8(bytes)), utf8_lossy(bytes));
    }
}

TEST(Utf8Prefix, StopsAtTheFirstIllFormedByte) {
    EXPECT_EQ(valid_utf8_prefix_length("ab\xC3\xA9z"), 5u);
    EXPECT_EQ(valid_utf8_prefix_length("ab\xC3"), 2u);
    EXPECT_EQ(
        valid_utf8_prefix_length("\xFF"
                                 "abc"),
        0u);
    EXPECT_TRUE(is_valid_utf8(""));
    EXPECT_FALSE(is_valid_utf8("\xED\xA0\x80"));
}

TEST(Utf8Encode, WritesScalarsAndReplacesTheRest) {
    EXPECT_EQ(to_utf8(U"a\u00E9\u20AC\U0001F600"), "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80");
    std::string out;
    append_utf8(out, 0xD800);
    append_utf8(out, 0x110000);
    EXPECT_EQ(out, repeat_fffd(2));
}

TEST(Utf16, PairsSurrogatesAndReplacesUnpairedOnes) {
    EXPECT_EQ(utf16_to_utf8(u"A\U0001F600"), "A\xF0\x9F\x98\x80");
    const std::u16string unpaired = {0xD83D, u'x', 0xDE00};
    EXPECT_EQ(utf16_to_utf8(unpaired), std::string(fffd) + "x" + std::string(fffd));
    EXPECT_EQ(
        utf16be_units(std::string_view("\x00\x41\xD8\x3D\x01", 5)), std::u16string(u"A\xD83D"));
    const std::uint8_t le[] = {0x41, 0x00, 0x3D, 0xD8};
    EXPECT_EQ(utf16le_units(le, sizeof le), std::u16string(u"A\xD83D"));
    std::string be;
    append_utf16be(be, U'\U0001F600');
    append_utf16be(be, U'A');
    EXPECT_EQ(be, std::string_view("\xD8\x3D\xDE\x00\x00\x41", 6));
}

} // namespace
} // namespace quorvane::core::support
