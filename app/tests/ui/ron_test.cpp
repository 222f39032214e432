#include "app/src/ui/ron.hpp"

#include "app/tests/support/ron_literal_salvage.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace quorvane::app::ui {
namespace {

using namespace std::string_literals;
using namespace std::string_view_literals;

std::string ron_string(std::string_view text) {
    std::string out;
    append_ron_string(out, text);
    return out;
}

using quorvane::testing::literal_salvage;

// ---------------------------------------------------------------- writer

TEST(WriteRonMap, EmptyMapIsTwoBraces) {
    EXPECT_EQ(write_ron_map({}), "{}");
}

TEST(WriteRonMap, OneLinePerEntryInKeyOrderEachWithItsComma) {
    const StorageMap map{{"zoom", "1.250"}, {"theme", "dark"}, {"language", "fr"}};
    EXPECT_EQ(
        write_ron_map(map),
        "{\n"
        "    \"language\": \"fr\",\n"
        "    \"theme\": \"dark\",\n"
        "    \"zoom\": \"1.250\",\n"
        "}");
}

struct EscapeCase {
    std::string_view name;
    std::string text;
    std::string_view written;
};

void PrintTo(const EscapeCase& c, std::ostream* os) {
    *os << c.name;
}

const EscapeCase escape_cases[] = {
    {"plain_ascii", "abc /:{}[]#", R"("abc /:{}[]#")"},
    {"backslash", "a\\b", R"("a\\b")"},
    {"double_quote", "say \"hi\"", R"("say \"hi\"")"},
    {"single_quote", "it's", R"("it\'s")"},
    {"nul", "a\0b"s, R"("a\0b")"},
    {"tab_line_feed_return", "a\tb\nc\rd", R"("a\tb\nc\rd")"},
    {"other_control_escape", "\x1b", R"("\u{1b}")"},
    {"delete", "\x7f", R"("\u{7f}")"},
    {"next_line_control", "\u0085", R"("\u{85}")"},
    {"combining_acute_alone", "\u0301", R"("\u{301}")"},
    {"combining_acute_after_letter", "e\u0301", R"("e\u{301}")"},
    {"variation_selector_extends", "\u2764\uFE0F", "\"\u2764\\u{fe0f}\""},
    {"zero_width_joiner", "\u200D", R"("\u{200d}")"},
    {"zero_width_space_format", "\u200B", R"("\u{200b}")"},
    {"byte_order_mark_format", "\uFEFF", R"("\u{feff}")"},
    {"no_break_space", "\u00A0", R"("\u{a0}")"},
    {"ideographic_space", "\u3000", R"("\u{3000}")"},
    {"line_separator", "\u2028", R"("\u{2028}")"},
    {"paragraph_separator", "\u2029", R"("\u{2029}")"},
    {"private_use", "\uE000", R"("\u{e000}")"},
    {"unassigned", "\u0378", R"("\u{378}")"},
    {"supplementary_private_use", "\U000F0000", R"("\u{f0000}")"},
    {"printable_latin", "d\u00E9j\u00E0", "\"d\u00E9j\u00E0\""},
    {"printable_cjk", "\u65E5\u672C", "\"\u65E5\u672C\""},
    {"printable_emoji", "\U0001F600", "\"\U0001F600\""},
    {"invalid_byte_becomes_replacement",
     "a\xff"
     "b",
     "\"a\uFFFDb\""},
    {"cut_sequence_is_one_replacement", "a\xe2\x82", "\"a\uFFFD\""},
    {"surrogate_bytes_are_replaced_per_byte", "\xed\xa0\x80", "\"\uFFFD\uFFFD\uFFFD\""},
};

class RonStringEscapes : public ::testing::TestWithParam<EscapeCase> {};

TEST_P(RonStringEscapes, WritesTheFixedForm) {
    EXPECT_EQ(ron_string(GetParam().text), GetParam().written);
}

TEST_P(RonStringEscapes, ReadsBackTheText) {
    const EscapeCase& c = GetParam();
    const StorageMap map{{"k", c.text}};
    const auto parsed = parse_ron_map(write_ron_map(map));
    ASSERT_TRUE(parsed) << ron_error_text(parsed.error());
    if (valid_utf8_prefix_length(c.text) == c.text.size()) {
        EXPECT_EQ(*parsed, map);
    } else {
        EXPECT_EQ(parsed->at("k"), c.written.substr(1, c.written.size() - 2));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Ron, RonStringEscapes, ::testing::ValuesIn(escape_cases), [](const auto& p) {
        return std::string(p.param.name);
    });

// ---------------------------------------------------------------- reader

struct ReadCase {
    std::string_view name;
    std::string text;
    StorageMap map;
};

void PrintTo(const ReadCase& c, std::ostream* os) {
    *os << c.name;
}

const ReadCase read_cases[] = {
    {"empty_map", "{}", {}},
    {"empty_map_with_space", " { \n } ", {}},
    {"written_form", "{\n    \"a\": \"1\",\n    \"b\": \"2\",\n}", {{"a", "1"}, {"b", "2"}}},
    {"no_trailing_comma", R"({"a":"1","b":"2"})", {{"a", "1"}, {"b", "2"}}},
    {"empty_key_and_value", R"({"":""})", {{"", ""}}},
    {"duplicate_key_last_wins", R"({"a":"1","b":"x","a":"2"})", {{"a", "2"}, {"b", "x"}}},
    {"all_short_escapes", R"({"k":"\'\"\\\n\r\t\0"})", {{"k", "'\"\\\n\r\t\0"s}}},
    {"ascii_byte_escape", R"({"k":"\x41\x7e"})", {{"k", "A~"}}},
    {"utf8_byte_escapes", R"({"k":"\xc3\xa9\xe2\x82\xac"})", {{"k", "\u00E9\u20AC"}}},
    {"unicode_escapes",
     R"({"k":"\u{0}\u{41}\u{301}\u{1F600}\u{00e9}"})",
     {{"k", "\0A\u0301\U0001F600\u00E9"s}}},
    {"raw_string", R"({r"a\n":r"c:\dir"})", {{"a\\n", "c:\\dir"}}},
    {"raw_string_with_hashes", R"({"k":r#"say "hi""#})", {{"k", "say \"hi\""}}},
    {"raw_string_quote_hash_inside", R"({"k":r##"a"#b"##})", {{"k", "a\"#b"}}},
    {"raw_line_break_in_string", "{\"k\":\"a\nb\"}", {{"k", "a\nb"}}},
    {"raw_nul_in_string", "{\"k\":\"a\0b\"}"s, {{"k", "a\0b"s}}},
    {"line_comments",
     "// head\n{ // open\n\"a\" // key\n: \"1\", // done\n} // tail",
     {{"a", "1"}}},
    {"line_comment_at_end_without_break", "{}//", {}},
    {"nested_block_comments", "/* a /* b */ c */{/**/\"a\"/***/:/*/ */\"1\"}", {{"a", "1"}}},
    {"other_white_space", "\v\f{\u0085\"a\"\u200E:\u200F\"1\"\u2028,\u2029}", {{"a", "1"}}},
    {"extension_attribute", "#![enable(implicit_some)]\n{\"a\":\"1\"}", {{"a", "1"}}},
    {"two_attributes_with_spaces",
     "# ! [ enable ( unwrap_newtypes , implicit_some , ) ] #![enable(explicit_struct_names)]{}",
     {}},
};

class RonReads : public ::testing::TestWithParam<ReadCase> {};

TEST_P(RonReads, GivesTheMap) {
    const auto parsed = parse_ron_map(GetParam().text);
    ASSERT_TRUE(parsed) << ron_error_text(parsed.error());
    EXPECT_EQ(*parsed, GetParam().map);
}

INSTANTIATE_TEST_SUITE_P(Ron, RonReads, ::testing::ValuesIn(read_cases), [](const auto& p) {
    return std::string(p.param.name);
});

struct RejectCase {
    std::string_view name;
    std::string text;
    std::size_t offset; // of the fault
};

void PrintTo(const RejectCase& c, std::ostream* os) {
    *os << c.name;
}

const RejectCase reject_cases[] = {
    {"empty_text", "", 0},
    {"only_white_space", "  \n", 3},
    {"byte_order_mark", "\xEF\xBB\xBF{}", 0},
    {"not_utf8", "{\"a\":\"\xff\"}", 6},
    {"overlong_utf8", "{\"a\":\"\xc0\x80\"}", 6},
    {"open_brace_only", "{", 1},
    {"unclosed_map", R"({"a":"1")", 8},
    {"unclosed_map_after_comma", R"({"a":"1",)", 9},
    {"number_value", R"({"a":1})", 5},
    {"bare_key", R"({a:"1"})", 1},
    {"missing_colon", R"({"a" "1"})", 5},
    {"lone_comma", "{,}", 1},
    {"double_comma", R"({"a":"1",,})", 9},
    {"tuple_instead_of_map", R"(("a":"1"))", 0},
    {"list", "[]", 0},
    {"string_instead_of_map", R"("a")", 0},
    {"option_around_map", R"(Some({}))", 0},
    {"text_after_map", R"({"a":"1"} x)", 10},
    {"second_closing_brace", "{}}", 2},
    {"nul_outside_string", "{\0}"s, 1},
    {"unterminated_string", R"({"a":"1)", 5},
    {"backslash_at_end", "{\"a\":\"1\\", 5},
    {"unknown_escape_b", R"({"a":"\b"})", 6},
    {"unknown_escape_slash", R"({"a":"\/"})", 6},
    {"unicode_escape_without_braces", R"({"a":"\u0041"})", 6},
    {"unicode_escape_empty", R"({"a":"\u{}"})", 6},
    {"unicode_escape_seven_digits", R"({"a":"\u{1234567}"})", 6},
    {"unicode_escape_surrogate", R"({"a":"\u{d800}"})", 6},
    {"unicode_escape_too_high", R"({"a":"\u{110000}"})", 6},
    {"unicode_escape_not_hex", R"({"a":"\u{12g}"})", 11},
    {"byte_escape_not_hex", R"({"a":"\xg0"})", 6},
    {"byte_escape_lone_continuation", R"({"a":"\x80"})", 6},
    {"byte_escape_cut_sequence", R"({"a":"\xc3"})", 6},
    {"raw_string_unterminated", R"({"a":r#"x"})", 5},
    {"raw_string_without_quote", R"({"a":r#x})", 5},
    {"unclosed_block_comment", "{/* /* */}", 1},
    {"lone_slash", "{/}", 1},
    {"slash_at_end", "{}/", 2},
    {"unknown_extension", "#![enable(everything)]{}", 10},
    {"attribute_without_enable", "#![allow(x)]{}", 3},
    {"attribute_empty_list", "#![enable()]{}", 10},
};

class RonRejects : public ::testing::TestWithParam<RejectCase> {};

TEST_P(RonRejects, NamesTheOffset) {
    const auto parsed = parse_ron_map(GetParam().text);
    ASSERT_FALSE(parsed);
    EXPECT_EQ(parsed.error().offset, GetParam().offset) << ron_error_text(parsed.error());
    EXPECT_FALSE(parsed.error().message.empty());
}

INSTANTIATE_TEST_SUITE_P(Ron, RonRejects, ::testing::ValuesIn(reject_cases), [](const auto& p) {
    return std::string(p.param.name);
});

TEST(ParseRonMap, ErrorNamesLineAndColumnInCharacters) {
    const auto parsed = parse_ron_map("{\n    \"\u00E9\u00E9\": 12,\n}");
    ASSERT_FALSE(parsed);
    // Line 2: four spaces, the quoted key of two two-byte characters, ':' and
    // a space put the number at the eleventh character.
    EXPECT_EQ(parsed.error().line, 2U);
    EXPECT_EQ(parsed.error().column, 11U);
    EXPECT_EQ(ron_error_text(parsed.error()), "2:11: expected a string");
}

TEST(ParseRonMap, InputSizeLimitIsInclusive) {
    const std::string text = R"({"a":"12345"})"; // 13 bytes
    EXPECT_TRUE(parse_ron_map(text, {.max_input_bytes = 13}));
    const auto refused = parse_ron_map(text, {.max_input_bytes = 12});
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().offset, 12U);
}

TEST(ParseRonMap, EntryLimitCountsDuplicates) {
    const std::string text = R"({"a":"1","a":"2","b":"3"})";
    const auto at_limit = parse_ron_map(text, {.max_entries = 3});
    ASSERT_TRUE(at_limit);
    EXPECT_EQ(at_limit->size(), 2U);
    const auto past = parse_ron_map(text, {.max_entries = 2});
    ASSERT_FALSE(past);
    EXPECT_EQ(past.error().offset, 17U); // the third entry
}

TEST(ParseRonMap, RoundTripsEveryCharacterKind) {
    std::string every_ascii;
    for (int c = 0; c < 128; ++c) {
        every_ascii.push_back(static_cast<char>(c));
    }
    const StorageMap map{
        {"", "empty key"},
        {"ascii", every_ascii},
        {"key \"quoted\"\n", "value\\"},
        {"unicode", "e\u0301 \u00A0\u200B\u2028\uE000\u0378\U0001F600\u65E5\uFEFF"},
        {"long", std::string(100000, 'x')},
        {"preferences", "night=1\nscale=125\nfolder=/home/a b/\"c\"\n"},
    };
    const std::string written = write_ron_map(map);
    const auto parsed = parse_ron_map(written);
    ASSERT_TRUE(parsed) << ron_error_text(parsed.error());
    EXPECT_EQ(*parsed, map);
    EXPECT_EQ(write_ron_map(*parsed), written);
    EXPECT_EQ(valid_utf8_prefix_length(written), written.size());
}

// ---------------------------------------------------------------- salvage

// A file as the program writes it, three entries in key order.
const std::string three_entries = "{\n"
                                  "    \"a\": \"1\",\n"
                                  "    \"b\": \"two\\nlines\",\n"
                                  "    \"c\": \"3\",\n"
                                  "}";

std::string with_crlf(std::string_view text) {
    std::string out;
    for (const char c : text) {
        if (c == '\n') {
            out += '\r';
        }
        out += c;
    }
    return out;
}

struct SalvageCase {
    std::string_view name;
    std::string bytes;
    StorageMap map;
};

void PrintTo(const SalvageCase& c, std::ostream* os) {
    *os << c.name;
}

const SalvageCase salvage_cases[] = {
    {"empty_map", "{}", {}},
    {"empty_file", "", {}},
    {"garbage", "\x01\x02 not a map at all \",\n", {}},
    {"complete_file", three_entries, {{"a", "1"}, {"b", "two\nlines"}, {"c", "3"}}},
    {"cut_in_third_entry",
     three_entries.substr(0, three_entries.find("\"c\": \"3") + 6),
     {{"a", "1"}, {"b", "two\nlines"}}},
    {"cut_after_third_comma",
     three_entries.substr(0, three_entries.rfind(',') + 1),
     {{"a", "1"}, {"b", "two\nlines"}}},
    {"cut_after_third_line",
     three_entries.substr(0, three_entries.rfind('}')),
     {{"a", "1"}, {"b", "two\nlines"}, {"c", "3"}}},
    {"cut_in_escape", three_entries.substr(0, three_entries.find("\\n") + 1), {{"a", "1"}}},
    {"cut_in_unicode_escape", "{\n    \"a\": \"1\",\n    \"b\": \"\\u{30", {{"a", "1"}}},
    {"crlf_cut_in_third_entry",
     with_crlf(three_entries.substr(0, three_entries.find("\"c\": \"3") + 6)),
     {{"a", "1"}, {"b", "two\nlines"}}},
    {"crlf_complete_file", with_crlf(three_entries), {{"a", "1"}, {"b", "two\nlines"}, {"c", "3"}}},
    {"stops_being_utf8_in_fourth_entry",
     "{\n    \"a\": \"1\",\n    \"b\": \"2\",\n    \"c\": \"3\",\n    \"d\": \"4\xff\",\n}",
     {{"a", "1"}, {"b", "2"}, {"c", "3"}}},
    {"no_complete_entry_line", "{\n    \"a\": \"1", {}},
    {"single_entry_without_line_break", R"({"a":"1"})", {}},
    {"last_entry_without_comma_is_dropped", "{\n\"a\": \"1\",\n\"b\": \"2\"\n}", {{"a", "1"}}},
    {"byte_order_mark_loses_everything", "\xEF\xBB\xBF" + three_entries, {}},
    {"damage_between_entries", "{\n\"a\": \"1\",\n%%%\n\"b\": \"2\",\n}", {{"a", "1"}}},
    {"duplicate_key_in_kept_part", "{\n\"a\": \"1\",\n\"a\": \"2\",\n\"b\": \"x", {{"a", "2"}}},
    {"quote_comma_break_inside_value", "{\n\"a\": \"x\\\",\ny\",\n\"b\": \"c", {{"a", "x\",\ny"}}},
    {"raw_string_spanning_cut_points", "{\n\"a\": \"1\",\nr#\"k\",\n\",\n", {{"a", "1"}}},
    {"cut_point_in_line_comment", "{\n\"a\": \"1\" // note\",\n\"b\"", {{"a", "1"}}},
    {"cut_point_in_comment_after_separator", "{\"a\": \"1\", // x\",\r\n\"b\": ", {{"a", "1"}}},
    {"cut_point_in_block_comment_fails", "{\"a\": \"1\", /* x\",\n", {}},
    {"cut_point_after_map_fails", "{\"a\":\"1\"}\n// x\",\n", {}},
    {"space_before_break_is_no_cut_point", "{\n\"a\": \"1\", \n\"b\": \"2", {}},
    {"comma_at_very_end_is_no_cut_point", "{\n\"a\": \"1\",", {}},
    {"carriage_return_at_very_end_is_no_cut_point", "{\n\"a\": \"1\",\r", {}},
};

class RonSalvage : public ::testing::TestWithParam<SalvageCase> {};

TEST_P(RonSalvage, KeepsTheCompleteEntries) {
    EXPECT_EQ(salvage_ron_map(GetParam().bytes), GetParam().map);
}

TEST_P(RonSalvage, AgreesWithTheRuleTakenLiterally) {
    EXPECT_EQ(salvage_ron_map(GetParam().bytes), literal_salvage(GetParam().bytes));
}

INSTANTIATE_TEST_SUITE_P(Ron, RonSalvage, ::testing::ValuesIn(salvage_cases), [](const auto& p) {
    return std::string(p.param.name);
});

TEST(SalvageRonMap, AgreesWithTheLiteralRuleAtEveryCutAndFlip) {
    const std::string file = "#![enable(implicit_some)]\n{\n"
                             "    \"a\": \"1\", // one\",\n"
                             "    r#\"b\",\n\"#: \"x\\u{301}\\\"\",\r\n"
                             "    /* \",\n */ \"c\": \"\\x41\",\n"
                             "    \"a\": \"again\",\n"
                             "    \"d\": \"\u00E9\",\n"
                             "}\n";
    for (std::size_t cut = 0; cut <= file.size(); ++cut) {
        SCOPED_TRACE(cut);
        const std::string_view prefix(file.data(), cut);
        ASSERT_EQ(salvage_ron_map(prefix), literal_salvage(prefix));
    }
    std::mt19937 random(20240501);
    const std::string alphabet = "\"\\,\n\r{}:/*#r x\xff";
    for (int round = 0; round < 3000; ++round) {
        std::string damaged = file;
        for (int flips = 0; flips < 3; ++flips) {
            damaged[random() % damaged.size()] = alphabet[random() % alphabet.size()];
        }
        SCOPED_TRACE(damaged);
        ASSERT_EQ(salvage_ron_map(damaged), literal_salvage(damaged));
    }
}

TEST(SalvageRonMap, ReadsOnlyTheFirstMaxInputBytes) {
    const RonLimits limits{.max_input_bytes = three_entries.find("\"c\"")};
    EXPECT_EQ(
        salvage_ron_map(three_entries, limits), (StorageMap{{"a", "1"}, {"b", "two\nlines"}}));
}

TEST(SalvageRonMap, KeepsEntriesReadBeforeTheEntryLimit) {
    const std::string text = "{\n\"a\": \"1\",\n\"b\": \"2\",\n\"c\": \"3\",\n}";
    EXPECT_EQ(salvage_ron_map(text, {.max_entries = 2}), (StorageMap{{"a", "1"}, {"b", "2"}}));
}

TEST(SalvageRonMap, WrittenSalvageParsesWhole) {
    const StorageMap salvaged = salvage_ron_map(three_entries.substr(0, three_entries.size() - 9));
    const auto reread = parse_ron_map(write_ron_map(salvaged));
    ASSERT_TRUE(reread);
    EXPECT_EQ(*reread, salvaged);
}

// ---------------------------------------------------------------- UTF-8

TEST(ValidUtf8PrefixLength, StopsAtTheFirstIllFormedSequence) {
    struct Case {
        std::string_view name;
        std::string bytes;
        std::size_t length;
    };
    const Case cases[] = {
        {"ascii", "abc", 3},
        {"all_lengths", "\x41\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", 10},
        {"highest_scalar", "\xF4\x8F\xBF\xBF", 4},
        {"above_highest", "a\xF4\x90\x80\x80", 1},
        {"overlong_two", "a\xC0\x80", 1},
        {"overlong_three", "a\xE0\x80\x80", 1},
        {"surrogate", "a\xED\xA0\x80", 1},
        {"lone_continuation", "a\x80", 1},
        {"cut_sequence", "ab\xE2\x82", 2},
        {"f5_lead", "\xF5\x80\x80\x80", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(valid_utf8_prefix_length(c.bytes), c.length);
    }
}

} // namespace
} // namespace quorvane::app::ui
