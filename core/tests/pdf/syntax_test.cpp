#include "core/src/pdf/syntax.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace quorvane::core::pdf {
namespace {

using namespace std::string_literals;

constexpr std::size_t npos = std::string_view::npos;

TEST(PdfSyntax, CharacterClassesFollowTheStandardTables) {
    int white = 0;
    int delimiters = 0;
    for (int c = 0; c < 256; ++c) {
        const auto byte = static_cast<std::uint8_t>(c);
        const int classes =
            int{is_pdf_whitespace(byte)} + int{is_pdf_delimiter(byte)} + int{is_pdf_regular(byte)};
        EXPECT_EQ(classes, 1) << "byte " << c << " is in exactly one class";
        white += is_pdf_whitespace(byte) ? 1 : 0;
        delimiters += is_pdf_delimiter(byte) ? 1 : 0;
    }
    EXPECT_EQ(white, 6);
    EXPECT_EQ(delimiters, 10);
    EXPECT_TRUE(is_pdf_whitespace('\0'));
    EXPECT_TRUE(is_pdf_whitespace('\f'));
    EXPECT_FALSE(is_pdf_whitespace('\v'));
    EXPECT_TRUE(is_pdf_delimiter('%'));
    EXPECT_TRUE(is_pdf_regular('#'));
    EXPECT_TRUE(is_pdf_regular(static_cast<std::uint8_t>(0xFF)));
    EXPECT_EQ(hex_digit_value('b'), 11);
    EXPECT_EQ(hex_digit_value('F'), 15);
    EXPECT_EQ(hex_digit_value('g'), -1);
}

TEST(PdfSyntax, SkipsWhiteSpaceAndCommentsWithTheGivenWhiteSpace) {
    const std::string_view text = "  % note\r\n\t/Name";
    EXPECT_EQ(skip_pdf_whitespace(text, 0), text.find('/'));
    EXPECT_EQ(skip_pdf_whitespace("% to the end", 0), 12u);
    EXPECT_EQ(skip_pdf_whitespace("abc", 1), 1u);
    // A reader of damaged bytes may count 0xFF as white space too.
    const std::string damaged = "\xFF\xFF 7";
    EXPECT_EQ(skip_pdf_whitespace(damaged, 0), 0u);
    EXPECT_EQ(
        skip_pdf_whitespace(damaged, 0, [](char c) { return c == '\xFF' || is_pdf_whitespace(c); }),
        3u);
}

TEST(PdfSyntax, RunsOfRegularAndNumericBytes) {
    EXPECT_EQ(regular_run_end("obj<<", 0), 3u);
    EXPECT_EQ(regular_run_end("12 0 R", 3), 4u);
    EXPECT_EQ(numeric_run_end("-12.5abc", 0), 5u);
    EXPECT_EQ(numeric_run_end("x", 0), 0u);
}

TEST(PdfSyntax, NumberText) {
    for (const std::string_view good : {"0", "-12", "+3.", "-.5", "007.250"}) {
        EXPECT_TRUE(is_pdf_number_text(good)) << good;
    }
    for (const std::string_view bad : {"", "+", "-.", "1.2.3", "1-2", "--1", "1e5", ".+1"}) {
        EXPECT_FALSE(is_pdf_number_text(bad)) << bad;
    }
}

struct NameCase {
    std::string_view name;
    std::string_view text; // after the solidus
    std::string bytes;
    std::size_t end;
};

class PdfName : public ::testing::TestWithParam<NameCase> {};

TEST_P(PdfName, DecodesHexEscapesInsideTheRegularRun) {
    const ReadBytes read = read_pdf_name(GetParam().text, 0);
    EXPECT_EQ(read.bytes, GetParam().bytes);
    EXPECT_EQ(read.end, GetParam().end);
}

INSTANTIATE_TEST_SUITE_P(
    Cases,
    PdfName,
    ::testing::Values(
        NameCase{"plain", "Type/Page", "Type", 4},
        NameCase{"escape", "A#20B ", "A B", 5},
        NameCase{"lower_case_escape", "#2f", "/", 3},
        NameCase{"bad_escape_stands_for_itself", "A#G1", "A#G1", 4},
        NameCase{"escape_cut_by_a_delimiter", "A#2(", "A#2", 3},
        NameCase{"escape_cut_by_the_end", "A#2", "A#2", 3},
        NameCase{"empty", " x", "", 0}),
    [](const auto& p) { return std::string(p.param.name); });

struct LiteralCase {
    std::string_view name;
    std::string text; // after the opening parenthesis
    std::string line_feed_bytes;
    std::string written_bytes;
    std::size_t end;
    bool closed;
};

class PdfLiteralString : public ::testing::TestWithParam<LiteralCase> {};

TEST_P(PdfLiteralString, ReadsEscapesNestingAndLineEnds) {
    const LiteralCase& c = GetParam();
    const ReadBytes as_lf = read_pdf_literal_string(c.text, 0, LineEnds::AsLineFeed);
    EXPECT_EQ(as_lf.bytes, c.line_feed_bytes);
    EXPECT_EQ(as_lf.end, c.end);
    EXPECT_EQ(as_lf.closed, c.closed);
    const ReadBytes as_written = read_pdf_literal_string(c.text, 0, LineEnds::AsWritten);
    EXPECT_EQ(as_written.bytes, c.written_bytes);
    EXPECT_EQ(as_written.end, c.end);
    EXPECT_EQ(as_written.closed, c.closed);
}

INSTANTIATE_TEST_SUITE_P(
    Cases,
    PdfLiteralString,
    ::testing::Values(
        LiteralCase{"simple", "abc) rest", "abc", "abc", 4, true},
        LiteralCase{"nested", "a(b)c)", "a(b)c", "a(b)c", 6, true},
        LiteralCase{
            "escapes", R"(\n\r\t\b\f\(\)\\\q))", "\n\r\t\b\f()\\q", "\n\r\t\b\f()\\q", 19, true},
        LiteralCase{"octal", "\\101\\0611\\7)", "A11\x07", "A11\x07", 12, true},
        LiteralCase{"octal_overflow_wraps", "\\501)", "A", "A", 5, true},
        LiteralCase{"continuation", "a\\\r\nb\\\nc)", "abc", "abc", 9, true},
        LiteralCase{"raw_line_ends", "a\r\nb\rc\nd)", "a\nb\nc\nd", "a\r\nb\rc\nd", 9, true},
        LiteralCase{"unclosed", "ab(c)", "ab(c)", "ab(c)", 5, false},
        LiteralCase{"backslash_at_the_end", "ab\\", "ab", "ab", 3, false}),
    [](const auto& p) { return std::string(p.param.name); });

struct HexCase {
    std::string_view name;
    std::string text;          // after the opening '<'
    std::string skipped_bytes; // HexJunk::Skip
    std::size_t skipped_end;
    bool closed;
    std::size_t bad_digit;
};

class PdfHexString : public ::testing::TestWithParam<HexCase> {};

TEST_P(PdfHexString, ReadsDigitPairsAndReportsJunk) {
    const HexCase& c = GetParam();
    const ReadBytes skipped = read_pdf_hex_string(c.text, 0, HexJunk::Skip);
    EXPECT_EQ(skipped.bytes, c.skipped_bytes);
    EXPECT_EQ(skipped.end, c.skipped_end);
    EXPECT_EQ(skipped.closed, c.closed);
    EXPECT_EQ(skipped.bad_digit, c.bad_digit);
    const ReadBytes stopped = read_pdf_hex_string(c.text, 0, HexJunk::Stop);
    EXPECT_EQ(stopped.bad_digit, c.bad_digit);
    if (c.bad_digit == npos) {
        EXPECT_EQ(stopped.bytes, c.skipped_bytes);
        EXPECT_EQ(stopped.end, c.skipped_end);
    } else {
        EXPECT_EQ(stopped.end, c.bad_digit + 1) << "the read stops after the bad byte";
        EXPECT_FALSE(stopped.closed);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases,
    PdfHexString,
    ::testing::Values(
        HexCase{"pairs", "48 65\n6C>", "Hel", 9, true, npos},
        HexCase{"odd_digit_padded", "4>", "\x40", 2, true, npos},
        HexCase{"mixed_case", "aBcD>", "\xAB\xCD", 5, true, npos},
        HexCase{"empty", ">", "", 1, true, npos},
        HexCase{"junk", "4x1>", "\x41", 4, true, 1},
        HexCase{"unclosed", "414", "A\x40", 3, false, npos}),
    [](const auto& p) { return std::string(p.param.name); });

} // namespace
} // namespace quorvane::core::pdf
