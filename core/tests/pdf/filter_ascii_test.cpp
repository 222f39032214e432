// ASCII85Decode, ASCIIHexDecode and RunLengthDecode.
#include "core/src/pdf/filters.hpp"
#include "core/tests/pdf/filter_test_support.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace quorvane::core::pdf {
namespace {

using Code = ObjectError::Code;

using filter_test::unlimited;

struct DecodeCase {
    std::string_view name;
    std::string input;
    std::optional<std::string> expected; // nullopt: a Decompress error
};

void check(const DecodeCase& c, const std::expected<std::string, ObjectError>& decoded) {
    SCOPED_TRACE(c.name);
    if (c.expected) {
        ASSERT_TRUE(decoded) << decoded.error().message();
        EXPECT_EQ(*decoded, *c.expected);
    } else {
        ASSERT_FALSE(decoded) << "decoded to " << decoded->size() << " bytes";
        EXPECT_EQ(decoded.error().code, Code::Decompress);
    }
}

// Expected values from Python's base64.a85encode, which writes the same alphabet.
TEST(Ascii85Filter, Cases) {
    const DecodeCase cases[] = {
        {"empty", "", ""},
        {"only_end", "~>", ""},
        {"one_group", "9jqo^~>", "Man "},
        {"partial_group", "9jqo^Bla~>", "Man is"},
        {"hello", "BOu!rDZ~>", "hello"},
        {"tail_of_two", "5l~>", "A"},
        {"tail_of_three", "5sb~>", "AB"},
        {"tail_of_four", "5sdp~>", "ABC"},
        {"z_group", "z~>", std::string(4, '\0')},
        {"z_then_tail", "z!<~>", std::string("\0\0\0\0\x01", 5)},
        {"max_group", "s8W-!~>", "\xff\xff\xff\xff"},
        {"white_space_anywhere", " 9j\nqo\r^\tB\fl a ~>", "Man is"},
        {"no_end_marker", "9jqo^Bla", "Man is"},
        {"lone_tilde_at_end", "9jqo^~", "Man "},
        {"postscript_opening", "<~9jqo^~>", "Man "},
        {"after_end_ignored", "9jqo^~>garbage{}", "Man "},
        {"group_over_32_bits", "s8W-\"~>", std::nullopt},
        {"tail_over_32_bits", "uuu~>", std::nullopt},
        {"z_inside_group", "9jz~>", std::nullopt},
        {"char_above_u", "9jqv^~>", std::nullopt},
        {"control_char", "9j\x01qo^~>", std::nullopt},
        {"bad_end_marker", "9jqo^~x", std::nullopt},
        {"tail_of_one", "9jqo^B~>", std::nullopt},
    };
    for (const DecodeCase& c : cases) {
        check(c, ascii85_decode(c.input, unlimited));
    }
}

TEST(AsciiHexFilter, Cases) {
    const DecodeCase cases[] = {
        {"empty", "", ""},
        {"only_end", ">", ""},
        {"upper", "48656C6C6F>", "Hello"},
        {"lower", "48656c6c6f>", "Hello"},
        {"white_space", " 4 8\n65\r\n6c\t6c\f6f >", "Hello"},
        {"odd_count_pads_zero", "414>", "A@"},
        {"odd_count_single", "7>", "p"},
        {"no_end_marker", "4142", "AB"},
        {"after_end_ignored", "41>zz", "A"},
        {"invalid_digit", "4G>", std::nullopt},
        {"invalid_before_end", "41 x>", std::nullopt},
    };
    for (const DecodeCase& c : cases) {
        check(c, ascii_hex_decode(c.input, unlimited));
    }
}

TEST(RunLengthFilter, Cases) {
    const DecodeCase cases[] = {
        {"empty", "", ""},
        {"only_end", "\x80", ""},
        {"literal",
         std::string(
             "\x02"
             "abc\x80",
             5),
         "abc"},
        {"repeat",
         std::string(
             "\xfd"
             "x\x80",
             3),
         "xxxx"},
        {"longest_repeat",
         std::string(
             "\x81"
             "y",
             2),
         std::string(128, 'y')},
        {"longest_literal", std::string(1, '\x7f') + std::string(128, 'q'), std::string(128, 'q')},
        {"mixed",
         std::string(
             "\x01"
             "ab\xfe"
             "c\x00"
             "d\x80",
             8),
         "abcccd"},
        {"no_end_marker",
         std::string(
             "\x01"
             "ab",
             3),
         "ab"},
        {"after_end_ignored",
         std::string(
             "\x00"
             "a\x80\x02"
             "xyz",
             7),
         "a"},
        {"literal_cut_short",
         std::string(
             "\x05"
             "ab",
             3),
         "ab"},
        {"repeat_without_byte",
         std::string(
             "\x00"
             "a\xfd",
             3),
         "a"},
    };
    for (const DecodeCase& c : cases) {
        check(c, run_length_decode(c.input, unlimited));
    }
}

TEST(RunLengthFilter, RoundTrip) {
    std::string plain = filter_test::sample_bytes(10'000, 31, false);
    plain += std::string(1'000, 'r');
    plain += filter_test::sample_bytes(300, 32);
    const auto decoded = run_length_decode(filter_test::run_length_encode(plain), unlimited);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(*decoded, plain);
}

TEST(RunLengthFilter, RepeatCountsStopAtTheCap) {
    // 64 repeats of 128 bytes each, capped at 8,191: the last run does not fit.
    std::string input;
    for (int i = 0; i < 64; ++i) {
        input += "\x81z";
    }
    EXPECT_TRUE(run_length_decode(input, 8'192));
    const auto capped = run_length_decode(input, 8'191);
    ASSERT_FALSE(capped);
    EXPECT_EQ(capped.error().code, Code::DecodeLimitExceeded);
}

} // namespace
} // namespace quorvane::core::pdf
