#include "core/src/text_edit/content/lexer.hpp"

#include "core/src/pdf/filters.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace quorvane::core::text_edit::content {
namespace {

using namespace std::string_literals;

std::string escape_bytes(std::string_view bytes) {
    std::string out;
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\n') {
            out += "\\n";
        } else if (byte < 0x20 || byte >= 0x7F) {
            out += fmt::format("\\x{:02X}", byte);
        } else {
            out.push_back(c);
        }
    }
    return out;
}

// A compact text of a token, so that tables show whole token trees:
// numbers as fmt prints floats, /name, (string), true, null, [..], <<..>>,
// !operator.
std::string describe(const ContentToken& token) {
    if (const float* number = token.number()) {
        return fmt::format("{}", *number);
    }
    if (const ContentName* name = token.name()) {
        return "/" + escape_bytes(name->bytes);
    }
    if (const ContentString* string = token.string()) {
        return "(" + escape_bytes(string->bytes) + ")";
    }
    if (const bool* boolean = token.boolean()) {
        return *boolean ? "true" : "false";
    }
    if (token.is_null()) {
        return "null";
    }
    if (const ContentArray* array = token.array()) {
        std::vector<std::string> items;
        for (const ContentToken& item : array->items) {
            items.push_back(describe(item));
        }
        return "[" + fmt::format("{}", fmt::join(items, " ")) + "]";
    }
    if (const ContentDictionary* dictionary = token.dictionary()) {
        std::vector<std::string> items;
        for (const ContentDictEntry& entry : dictionary->entries) {
            items.push_back("/" + escape_bytes(entry.key) + " " + describe(entry.value));
        }
        return "<<" + fmt::format("{}", fmt::join(items, " ")) + ">>";
    }
    return "!" + escape_bytes(token.op()->bytes);
}

// Every top-level result of `input`; stray delimiters as "~".
std::string lex_all(std::string_view input) {
    ContentLexer lexer(input);
    std::vector<std::string> parts;
    for (int guard = 0; guard < 100000; ++guard) {
        const LexedToken lexed = content_lexer_next_token(lexer);
        if (lexed.kind == LexKind::End) {
            break;
        }
        parts.push_back(lexed.kind == LexKind::StrayDelimiter ? "~" : describe(lexed.token));
    }
    return fmt::format("{}", fmt::join(parts, " "));
}

struct NumberCase {
    std::string_view name;
    std::string input;
    float expected;
};

const NumberCase number_cases[] = {
    {"double_minus", "--5", -5.0f},
    {"plus_minus", "+-5", -5.0f},
    {"leading_point", ".5", 0.5f},
    {"trailing_point", "5.", 5.0f},
    {"sign_and_point_only", "+.", 0.0f},
    {"lone_minus", "-", 0.0f},
    {"minus_then_letters", "-foo", 0.0f},
    {"second_point_stops", "1.2.3", 1.2f},
    {"letters_stop", "12abc", 12.0f},
    {"no_exponents", "1e5", 1.0f},
    {"fraction_digits", "-3.25", -3.25f},
    {"overlong_run_clamped", "1" + std::string(400, '0'), std::numeric_limits<float>::max()},
    {"overlong_negative_clamped", "-1" + std::string(400, '0'), -std::numeric_limits<float>::max()},
    {"overlong_fraction", "0." + std::string(400, '3'), 1.0f / 3.0f},
};

void PrintTo(const NumberCase& c, std::ostream* os) {
    *os << c.name;
}

class ContentNumbers : public ::testing::TestWithParam<NumberCase> {};

TEST_P(ContentNumbers, ReadAsFloat) {
    const NumberCase& c = GetParam();
    ContentLexer lexer(c.input);
    const LexedToken lexed = content_lexer_next_token(lexer);
    ASSERT_EQ(lexed.kind, LexKind::Token);
    ASSERT_NE(lexed.token.number(), nullptr) << describe(lexed.token);
    EXPECT_FLOAT_EQ(*lexed.token.number(), c.expected);
    EXPECT_TRUE(std::isfinite(*lexed.token.number()));
    EXPECT_EQ(lexed.end, c.input.size()) << "the whole run is one token";
}

INSTANTIATE_TEST_SUITE_P(
    Content, ContentNumbers, ::testing::ValuesIn(number_cases), [](const auto& p) {
        return std::string(p.param.name);
    });

struct TokensCase {
    std::string_view name;
    std::string input;
    std::string expected;
};

const TokensCase token_cases[] = {
    {"empty", "", ""},
    {"white_and_comments", " \t\r\n\f\0% note\r%x", ""},
    {"keyword_values", "true false null", "true false null"},
    {"keyword_values_whole_runs_only", "True nulls truex", "!True !nulls !truex"},
    {"vertical_tab_is_regular",
     "a\x0B"
     "b",
     "!a\\x0Bb"},
    {"comment_ends_at_line_end", "1 % c\n2%d\r3", "1 2 3"},
    {"name_escape", "/A#42C", "/ABC"},
    {"name_short_escape_kept", "/A#4", "/A#4"},
    {"name_bad_escape_kept", "/A#G1", "/A#G1"},
    {"name_empty", "/", "/"},
    {"names_back_to_back", "/Name/Other", "/Name /Other"},
    {"name_escape_of_delimiter", "/a#20b#2F", "/a b/"},
    {"literal_nested", "(a(b)c)", "(a(b)c)"},
    {"literal_escaped_paren", "(a\\)b)", "(a)b)"},
    {"literal_octal", "(\\101\\1012)", "(AA2)"},
    {"literal_octal_modulo", "(\\777\\400)", "(\\xFF\\x00)"},
    {"literal_escapes", "(\\n\\r\\t\\b\\f\\\\\\q)", "(\\n\\x0D\\x09\\x08\\x0C\\q)"},
    {"literal_backslash_at_end", "(x\\", "(x)"},
    {"literal_crlf_is_one_lf", "(a\r\nb\rc\nd)", "(a\\nb\\nc\\nd)"},
    {"literal_line_continuation", "(ab\\\r\ncd\\\ref\\\ngh)", "(abcdefgh)"},
    {"literal_unterminated", "(abc (d)", "(abc (d))"},
    {"hex", "<48 65 6C6C6F>", "(Hello)"},
    {"hex_odd_digit", "<41 5>", "(AP)"},
    {"hex_other_bytes_ignored", "<4g1>", "(A)"},
    {"hex_at_end", "<", "()"},
    {"array_nested", "[1 [2] 3]", "[1 [2] 3]"},
    {"array_then_stray_bracket", "[1 2 ] ]", "[1 2] ~"},
    {"array_skips_keywords", "[ 1 abc 2 ]", "[1 2]"},
    {"array_unterminated", "[1 (x", "[1 (x)]"},
    {"array_markers_ignored", "[1 ) } { > 2]", "[1 2]"},
    {"dictionary_dangling_key", "<< /A 1 /B >>", "<</A 1>>"},
    {"dictionary_value_without_key", "<< 1 /A 2 >>", "<</A 2>>"},
    {"dictionary_ends_at_keyword", "<< /A 1 BT", "<</A 1>> !BT"},
    {"dictionary_name_value", "<</A /B /C /D>>", "<</A /B /C /D>>"},
    {"dictionary_single_angle_ignored", "<</A 1 > /B 2>>", "<</A 1 /B 2>>"},
    {"dictionary_nested", "<</A [1 <</B (x)>>] /C <<>>>>", "<</A [1 <</B (x)>>] /C <<>>>>"},
    {"dictionary_duplicate_keys_kept", "<</A 1 /A 2>>", "<</A 1 /A 2>>"},
    {"stray_delimiters", ") > ] { }", "~ ~ ~ ~ ~"},
    {"stray_double_angle", ">>", "~ ~"},
    {"operators", "BT /F1 12 Tf (Hi) Tj ET", "!BT /F1 12 !Tf (Hi) !Tj !ET"},
    {"quote_operators", "(a) ' 1 2 (b) \"", "(a) !' 1 2 (b) !\""},
};

void PrintTo(const TokensCase& c, std::ostream* os) {
    *os << c.name;
}

class ContentTokens : public ::testing::TestWithParam<TokensCase> {};

TEST_P(ContentTokens, ReadAsExpected) {
    const TokensCase& c = GetParam();
    EXPECT_EQ(lex_all(c.input), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Content, ContentTokens, ::testing::ValuesIn(token_cases), [](const auto& p) {
        return std::string(p.param.name);
    });

int array_depth(const ContentToken& token) {
    int depth = 0;
    const ContentToken* current = &token;
    while (const ContentArray* array = current->array()) {
        ++depth;
        if (array->items.empty()) {
            break;
        }
        current = &array->items.back();
    }
    return depth;
}

TEST(ContentLexer, NestsAtMostThirtyTwoContainers) {
    const std::string input = std::string(33, '[') + "1" + std::string(33, ']');
    ContentLexer lexer(input);
    const LexedToken first = content_lexer_next_token(lexer);
    ASSERT_EQ(first.kind, LexKind::Token);
    EXPECT_EQ(array_depth(first.token), 32);
    // The 33rd opening bracket was dropped, so one closing bracket is left over.
    EXPECT_EQ(content_lexer_next_token(lexer).kind, LexKind::StrayDelimiter);
    EXPECT_EQ(content_lexer_next_token(lexer).kind, LexKind::End);
}

TEST(ContentLexer, DeepNestingOfEveryContainerEndsWithoutRecursingFurther) {
    for (const std::string_view open : {"[", "<<", "[<<"}) {
        SCOPED_TRACE(open);
        std::string input;
        for (int i = 0; i < 200000; ++i) {
            input += open;
        }
        ContentLexer lexer(input);
        int results = 0;
        while (content_lexer_next_token(lexer).kind != LexKind::End) {
            ++results;
        }
        EXPECT_EQ(results, 1) << "one container swallowing the dropped delimiters";
    }
}

TEST(ContentLexer, TokensAndStringsCarryTheirByteRanges) {
    const std::string_view input = "  /Name (x) <4142>\n12 [(a) 1] (open";
    ContentLexer lexer(input);
    struct Range {
        std::size_t start;
        std::size_t end;
    };
    const std::vector<Range> expected = {{2, 7}, {8, 11}, {12, 18}, {19, 21}, {22, 29}, {30, 35}};
    for (const Range& range : expected) {
        const LexedToken lexed = content_lexer_next_token(lexer);
        ASSERT_EQ(lexed.kind, LexKind::Token);
        EXPECT_EQ(lexed.start, range.start) << describe(lexed.token);
        EXPECT_EQ(lexed.end, range.end) << describe(lexed.token);
        if (const ContentString* string = lexed.token.string()) {
            EXPECT_EQ(string->start, range.start);
            EXPECT_EQ(string->end, range.end);
        }
    }
    EXPECT_EQ(content_lexer_next_token(lexer).kind, LexKind::End);
}

TEST(ContentLexer, StringInsideArrayKeepsItsSourceRange) {
    const std::string_view input = "[ (ab) <43> ]";
    ContentLexer lexer(input);
    const LexedToken lexed = content_lexer_next_token(lexer);
    const ContentArray* array = lexed.token.array();
    ASSERT_NE(array, nullptr);
    ASSERT_EQ(array->items.size(), 2u);
    EXPECT_EQ(array->items[0].string()->start, 2u);
    EXPECT_EQ(array->items[0].string()->end, 6u);
    EXPECT_EQ(input[array->items[1].string()->start], '<');
    EXPECT_EQ(array->items[1].string()->end, 11u);
}

TEST(ContentLexer, OperatorsViewTheLexersData) {
    const std::string input = "q BT";
    ContentLexer lexer(input);
    const LexedToken lexed = content_lexer_next_token(lexer);
    ASSERT_NE(lexed.token.op(), nullptr);
    EXPECT_EQ(lexed.token.op()->bytes.data(), input.data());
}

// ---- inline images ---------------------------------------------------------

struct ImageResult {
    std::string data;
    std::size_t operation_end = 0;
    std::string dictionary;
};

// Reads the inline image whose "BI" starts `input`.
ImageResult read_image(std::string_view input) {
    ContentLexer lexer(input);
    const LexedToken bi = content_lexer_next_token(lexer);
    EXPECT_EQ(describe(bi.token), "!BI");
    const ContentOperation image = read_inline_image(lexer, bi.start);
    EXPECT_EQ(image.operator_bytes, "BI");
    EXPECT_EQ(image.start, 0u);
    EXPECT_EQ(image.end, lexer.position());
    EXPECT_TRUE(image.inline_data.has_value());
    EXPECT_EQ(image.operands.size(), 1u);
    ImageResult result;
    if (image.inline_data) {
        result.data = std::string(input.substr(
            image.inline_data->start, image.inline_data->end - image.inline_data->start));
    }
    result.operation_end = image.end;
    if (!image.operands.empty()) {
        result.dictionary = describe(image.operands.front());
    }
    return result;
}

std::string jpeg_with_ei_inside() {
    std::string jpeg = "\xFF\xD8"s;
    jpeg += "\xFF\xE0\x00\x04\x01\x02"s;          // APP0 segment
    jpeg += "\xFF\xDA\x00\x02"s;                  // start of scan
    jpeg += "\x10 EI Q\xFF\x00\x20\xFF\xD3\x30"s; // entropy data, stuffed FF, restart
    jpeg += "\xFF\xD9"s;
    return jpeg;
}

std::string flate_with_ei_inside() {
    auto encoded = pdf::flate_encode("pixels EI Q BT pixels", 9);
    return encoded ? *encoded : std::string();
}

struct ImageCase {
    std::string_view name;
    std::string input;
    std::string data;
    std::string rest; // what follows the operation
};

const ImageCase image_cases[] = {
    {"geometry_length_covers_ei_in_data", "BI /W 2 /H 2 /CS /G /BPC 8 ID  EI  EI Q", " EI ", " Q"},
    {"geometry_rgb_rows_rounded_up",
     "BI /W 3 /H 1 /CS /RGB /BPC 4 ID \x01\x02\x03\x04\x05 EI",
     "\x01\x02\x03\x04\x05",
     ""},
    {"geometry_mask_one_bit_per_pixel", "BI /W 9 /H 2 /IM true ID abcd EI", "abcd", ""},
    {"geometry_tokens_before_ei_join_the_data",
     "BI /W 1 /H 1 /CS /G /BPC 8 ID ab 7 EI Q",
     "ab 7",
     " Q"},
    {"unknown_colour_space_uses_declared_length",
     "BI /W 1 /H 1 /CS /Sep /L 3 ID x\x80y EI",
     "x\x80y",
     ""},
    {"lzw_not_cut_before_binary", "BI /F /LZW ID ab EI \x80\x90 EI Q", "ab EI \x80\x90", " Q"},
    {"lzw_cut_at_plausible_ei", "BI /F /LZW ID abc EI Q", "abc", " Q"},
    {"lzw_long_operator_after_ei_rejected",
     "BI /F /LZW ID abc EI xyzzy EI Q",
     "abc EI xyzzy",
     " Q"},
    {"lzw_cut_operator_at_window_end_accepted",
     "BI /F /LZW ID abc EI" + std::string(63, ' ') + "abcdefgh",
     "abc",
     std::string(63, ' ') + "abcdefgh"},
    {"lzw_whole_operator_in_window_rejected",
     "BI /F /LZW ID abc EI" + std::string(20, ' ') + "abcdefgh",
     "abc EI" + std::string(20, ' ') + "abcdefgh",
     ""},
    {"declared_length_wins_over_search", "BI /F /CCF /Length 6 ID a EI b EI Q", "a EI b", " Q"},
    {"unknown_filter_ends_at_first_ei_operator", "BI /F /JBIG2Decode ID abc EI Q", "abc", " Q"},
    {"filter_array_first_name_counts", "BI /F [/AHx /Fl] ID 41 EI 42> EI Q", "41 EI 42>", " Q"},
    {"filter_not_a_name_gives_length_zero", "BI /F 7 ID abc EI Q", "abc", " Q"},
    {"ascii85_to_end_marker", "BI /F /A85 ID 87cURD EI ~> EI Q", "87cURD EI ~>", " Q"},
    {"run_length_to_end_of_data",
     "BI /F /RL ID \x02"
     "EI "
     "\x80 EI Q",
     "\x02"
     "EI "
     "\x80",
     " Q"},
    {"dct_walks_markers",
     "BI /F /DCT ID " + jpeg_with_ei_inside() + " EI Q",
     jpeg_with_ei_inside(),
     " Q"},
    {"flate_consumes_zlib_stream",
     "BI /F /Fl ID " + flate_with_ei_inside() + " EI Q",
     flate_with_ei_inside(),
     " Q"},
    {"no_ei_runs_to_end", "BI /W 4 /H 4 /CS /G /BPC 8 ID abc", "abc", ""},
    {"data_empty_when_ei_at_data_start", "BI /F /LZW ID EI Q", "", " Q"},
    {"bi_then_ei_has_empty_data", "BI EI Q", "", " Q"},
    {"dictionary_cut_short", "BI /W 2 /H", "", ""},
};

void PrintTo(const ImageCase& c, std::ostream* os) {
    *os << c.name;
}

class InlineImages : public ::testing::TestWithParam<ImageCase> {};

TEST_P(InlineImages, DelimitTheirData) {
    const ImageCase& c = GetParam();
    const ImageResult result = read_image(c.input);
    EXPECT_EQ(escape_bytes(result.data), escape_bytes(c.data));
    EXPECT_EQ(
        escape_bytes(std::string_view(c.input).substr(result.operation_end)), escape_bytes(c.rest));
}

INSTANTIATE_TEST_SUITE_P(
    Content, InlineImages, ::testing::ValuesIn(image_cases), [](const auto& p) {
        return std::string(p.param.name);
    });

TEST(InlineImage, DictionaryKeepsKeysAsWrittenAndNestedValues) {
    const ImageResult result =
        read_image("BI /W 1 /H 1 /CS /G /BPC 8 /DP << /Predictor 1 >> /D [1 0] ID x EI");
    EXPECT_EQ(result.dictionary, "<</W 1 /H 1 /CS /G /BPC 8 /DP <</Predictor 1>> /D [1 0]>>");
    EXPECT_EQ(result.data, "x");
}

TEST(InlineImage, KeywordInsideDictionaryIsSkipped) {
    const ImageResult result = read_image("BI /W 1 junk /H 1 /CS /G /BPC 8 ID x EI");
    EXPECT_EQ(result.dictionary, "<</W 1 /H 1 /CS /G /BPC 8>>");
    EXPECT_EQ(result.data, "x");
}

TEST(InlineImage, EmptyImageLiesAtItsEiKeyword) {
    ContentLexer lexer(std::string_view("BI  EI"));
    (void)content_lexer_next_token(lexer);
    const ContentOperation image = read_inline_image(lexer, 0);
    ASSERT_TRUE(image.inline_data.has_value());
    EXPECT_EQ(image.inline_data->start, 4u);
    EXPECT_EQ(image.inline_data->end, 4u);
    EXPECT_EQ(image.end, 6u);
}

TEST(InlineImage, ManyUnclosedImagesStayLinear) {
    // Every image walks its tokens to the end of the content without meeting an
    // "EI" operator; a walk that reaches a position an earlier walk passed
    // stops there, so the reader does not go quadratic.
    std::string input;
    for (int i = 0; i < 20000; ++i) {
        input += "BI ID ( EI ) ";
    }
    ContentLexer lexer(input);
    std::size_t images = 0;
    for (;;) {
        const LexedToken lexed = content_lexer_next_token(lexer);
        if (lexed.kind == LexKind::End) {
            break;
        }
        if (lexed.token.op() != nullptr && lexed.token.op()->bytes == "BI") {
            (void)read_inline_image(lexer, lexed.start);
            ++images;
        }
    }
    // Each image ends at the plausible " EI " inside the parentheses of its own text.
    EXPECT_EQ(images, 20000u);
}

struct LengthCase {
    std::string_view name;
    std::string rest;
    std::size_t expected;
};

const LengthCase jpeg_cases[] = {
    {"too_short", "\xFF"s, 0},
    {"no_start_marker", "abcd"s, 0},
    {"start_marker_only", "\xFF\xD8"s, 2},
    {"three_bytes", "\xFF\xD8\x00"s, 3},
    {"end_marker", "\xFF\xD8\x00\x00\xFF\xD9rest"s, 6},
    {"fill_bytes", "\xFF\xD8\xFF\xFF\xFF\xD9"s, 6},
    {"segment_skipped", "\xFF\xD8\xFF\xE0\x00\x04\xFF\xD9\xFF\xD9"s, 10},
    {"segment_length_cut", "\xFF\xD8\x00\xFF\xE0\x00"s, 6},
    {"scan_data_to_next_marker", jpeg_with_ei_inside() + "tail", jpeg_with_ei_inside().size()},
    {"scan_without_end", "\xFF\xD8\xFF\xDA\x00\x02\x01\x02\xFF\x00"s, 10},
    {"no_end_marker", "\xFF\xD8\x01\x02\x03"s, 5},
};

TEST(JpegStreamLength, FollowsMarkers) {
    for (const LengthCase& c : jpeg_cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(jpeg_stream_length(c.rest), c.expected);
    }
}

TEST(FlateStreamLength, CountsTheBytesTheStreamConsumes) {
    const std::string stream = flate_with_ei_inside();
    ASSERT_FALSE(stream.empty());
    std::vector<unsigned char> scratch;
    EXPECT_EQ(flate_stream_length(stream + " EI trailing", scratch), stream.size());
    EXPECT_EQ(scratch.size(), 64u * 1024u);
    // A large stream takes several rounds of the scratch buffer.
    const auto large = pdf::flate_encode(std::string(1 << 20, 'x'), 6);
    ASSERT_TRUE(large.has_value());
    EXPECT_EQ(flate_stream_length(*large + "after", scratch), large->size());
    // Not zlib at all: inflation fails at the header.
    EXPECT_LE(flate_stream_length("not zlib data", scratch), 2u);
    EXPECT_EQ(flate_stream_length("", scratch), 0u);
    // Cut short: everything given is consumed.
    EXPECT_EQ(flate_stream_length(stream.substr(0, stream.size() - 3), scratch), stream.size() - 3);
}

TEST(ParseRegularToken, ClassifiesRuns) {
    EXPECT_EQ(describe(parse_regular_token("true")), "true");
    EXPECT_EQ(describe(parse_regular_token("null")), "null");
    EXPECT_EQ(describe(parse_regular_token("+.5x")), "0.5");
    EXPECT_EQ(describe(parse_regular_token("Tf")), "!Tf");
    EXPECT_EQ(describe(parse_regular_token("T*")), "!T*");
}

} // namespace
} // namespace quorvane::core::text_edit::content
