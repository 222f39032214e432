#include "core/src/pdf/lexer.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quorvane::core::pdf {
namespace {

using namespace std::string_literals;

std::span<const std::uint8_t> span_of(std::string_view s) {
    return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

struct Expected {
    TokenKind kind;
    std::string text{};
};

struct LexCase {
    std::string_view name;
    std::string input;
    std::vector<Expected> tokens;
};

// Test output names the case, not the bytes of the record.
void PrintTo(const LexCase& c, std::ostream* os) {
    *os << c.name;
}

// Texts of Integer/Real tokens are the source bytes; of strings and names the
// decoded bytes.
const LexCase lex_cases[] = {
    {"empty", "", {}},
    {"whitespace_and_comment_only", " \t\r\n\f% comment\r\n%another", {}},
    {"integers", "0 -12 +7", {{TokenKind::Integer, "0"}, {TokenKind::Integer, "-12"}, {TokenKind::Integer, "+7"}}},
    {"reals", "3.5 -.25 4. +0.0", {{TokenKind::Real, "3.5"}, {TokenKind::Real, "-.25"}, {TokenKind::Real, "4."}, {TokenKind::Real, "+0.0"}}},
    {"keywords", "true null obj R", {{TokenKind::Keyword, "true"}, {TokenKind::Keyword, "null"}, {TokenKind::Keyword, "obj"}, {TokenKind::Keyword, "R"}}},
    {"malformed_number_is_keyword", "1.2.3 -- +", {{TokenKind::Keyword, "1.2.3"}, {TokenKind::Keyword, "--"}, {TokenKind::Keyword, "+"}}},
    {"name_plain", "/Type", {{TokenKind::Name, "Type"}}},
    {"name_hex_escape", "/A#20B#2f", {{TokenKind::Name, "A B/"}}},
    {"name_bad_escape_kept", "/A#zz#4", {{TokenKind::Name, "A#zz#4"}}},
    {"name_empty", "/ /", {{TokenKind::Name, ""}, {TokenKind::Name, ""}}},
    {"names_back_to_back", "/A/B", {{TokenKind::Name, "A"}, {TokenKind::Name, "B"}}},
    {"literal_nested_parens", "(a(b)c)", {{TokenKind::LiteralString, "a(b)c"}}},
    {"literal_escapes", R"((\n\r\t\b\f\(\)\\\q))", {{TokenKind::LiteralString, "\n\r\t\b\f()\\q"}}},
    {"literal_octal", R"((\101\1011\7\0))", {{TokenKind::LiteralString, "AA1\x07\0"s}}},
    {"literal_octal_overflow_drops_high_bits", R"((\501))", {{TokenKind::LiteralString, "A"}}},
    {"literal_line_continuation", "(ab\\\r\ncd\\\nef)", {{TokenKind::LiteralString, "abcdef"}}},
    {"literal_eol_normalised", "(a\r\nb\rc\nd)", {{TokenKind::LiteralString, "a\nb\nc\nd"}}},
    {"hex_string", "<48 65 6c6C6f>", {{TokenKind::HexString, "Hello"}}},
    {"hex_string_odd_padded", "<414>", {{TokenKind::HexString, "A@"}}},
    {"hex_string_empty", "<>", {{TokenKind::HexString, ""}}},
    {"delimiters", "[<<>>]", {{TokenKind::ArrayOpen}, {TokenKind::DictOpen}, {TokenKind::DictClose}, {TokenKind::ArrayClose}}},
    {"comment_ends_token", "12%x\n13", {{TokenKind::Integer, "12"}, {TokenKind::Integer, "13"}}},
    {"integer_too_large_reads_as_real", "99999999999999999999", {{TokenKind::Real, "99999999999999999999"}}},
};

class LexerTokens : public ::testing::TestWithParam<LexCase> {};

TEST_P(LexerTokens, GivesTheExpectedTokens) {
    const LexCase& c = GetParam();
    Lexer lexer(span_of(c.input));
    for (const Expected& e : c.tokens) {
        auto t = lexer.next();
        ASSERT_TRUE(t) << t.error().message();
        EXPECT_EQ(t->kind, e.kind);
        EXPECT_EQ(t->text, e.text);
    }
    auto end = lexer.next();
    ASSERT_TRUE(end) << end.error().message();
    EXPECT_EQ(end->kind, TokenKind::End);
}

INSTANTIATE_TEST_SUITE_P(Pdf, LexerTokens, ::testing::ValuesIn(lex_cases), [](const auto& p) {
    return std::string(p.param.name);
});

TEST(Lexer, NumberValues) {
    Lexer lexer(span_of("-9223372036854775808 0.5 -3 1e5"));
    auto a = lexer.next();
    auto b = lexer.next();
    auto c = lexer.next();
    auto d = lexer.next();
    ASSERT_TRUE(a && b && c && d);
    EXPECT_EQ(a->integer, INT64_MIN);
    EXPECT_FLOAT_EQ(b->real, 0.5f);
    EXPECT_EQ(c->integer, -3);
    // Exponents are not PDF syntax: "1e5" is a word.
    EXPECT_EQ(d->kind, TokenKind::Keyword);
}

TEST(Lexer, HugeRealSaturatesAndTinyRealIsZero) {
    const std::string huge = "1" + std::string(60, '0') + ".5";
    const std::string tiny = "0." + std::string(60, '0') + "1";
    const std::string input = huge + " -" + huge + " " + tiny;
    Lexer lexer(span_of(input));
    auto a = lexer.next();
    auto b = lexer.next();
    auto c = lexer.next();
    ASSERT_TRUE(a && b && c);
    EXPECT_FLOAT_EQ(a->real, 3.4028235e38f);
    EXPECT_FLOAT_EQ(b->real, -3.4028235e38f);
    EXPECT_EQ(c->real, 0.0f);
}

struct ErrorCase {
    std::string_view name;
    std::string_view input;
    std::size_t offset; // of the error, as the text names it
};

const ErrorCase error_cases[] = {
    {"unterminated_literal", "  (abc(d)", 2},
    {"unterminated_hex", "<4142", 0},
    {"bad_hex_character", "<41G2>", 3},
    {"stray_greater_than", "a >", 2},
    {"stray_close_paren", ")", 0},
    {"brace", "{", 0},
    {"backslash_at_end", "(abc\\", 0},
};

TEST(Lexer, ErrorsNameTheOffset) {
    for (const ErrorCase& c : error_cases) {
        SCOPED_TRACE(c.name);
        Lexer lexer(span_of(c.input));
        std::expected<Token, ObjectError> t = lexer.next();
        while (t && t->kind != TokenKind::End && t->offset < c.offset) {
            t = lexer.next();
        }
        ASSERT_FALSE(t);
        EXPECT_EQ(t.error().code, ObjectError::Code::Parse);
        EXPECT_NE(t.error().message().find("at offset " + std::to_string(c.offset)), std::string::npos)
            << t.error().message();
    }
}

TEST(Lexer, PeekDoesNotConsumeAndOffsetsPointAtTokens) {
    Lexer lexer(span_of("  /A  12"));
    auto p = lexer.peek();
    auto n = lexer.next();
    ASSERT_TRUE(p && n);
    EXPECT_EQ(p->text, n->text);
    EXPECT_EQ(n->offset, 2u);
    auto i = lexer.next();
    ASSERT_TRUE(i);
    EXPECT_EQ(i->offset, 6u);
    EXPECT_TRUE(lexer.at_end());
}

TEST(Lexer, EveryByteValueAloneEndsInATokenOrAnError) {
    for (int b = 0; b < 256; ++b) {
        const std::string input(1, static_cast<char>(b));
        Lexer lexer(span_of(input));
        for (int guard = 0; guard < 4; ++guard) {
            auto t = lexer.next();
            if (!t || t->kind == TokenKind::End) {
                break;
            }
            ASSERT_LT(guard, 2) << "byte " << b << " did not end";
        }
        EXPECT_TRUE(lexer.at_end()) << "byte " << b;
    }
}

} // namespace
} // namespace quorvane::core::pdf
