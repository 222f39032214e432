#include "core/src/pdf/parser.hpp"

#include "core/tests/pdf/parser_test_support.hpp"
#include "core/tests/pdf/object_builders.hpp"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace quorvane::core::pdf {
namespace {

using namespace std::string_literals;
using testing::bytes_of;

using testing::dict;
using testing::name;
using testing::reference;

// A dictionary of one entry.
Dictionary entry(std::string_view key, Object value) {
    Dictionary d;
    d.set(std::string(key), std::move(value));
    return d;
}

struct ValueCase {
    std::string_view name;
    std::string_view input;
    Object expected;
};

// Test output names the case, not the bytes of the record.
void PrintTo(const ValueCase& c, std::ostream* os) {
    *os << c.name;
}

const ValueCase value_cases[] = {
    {"null", "null", Object{}},
    {"booleans_in_array", "[true false]", Object{Array{{Object{true}, Object{false}}}}},
    {"integer", "-17", Object{-17}},
    {"real_is_float", "0.1", Object{0.1f}},
    {"reference", "12 3 R", reference(12, 3)},
    {"two_integers_are_not_a_reference", "[12 3]", Object{Array{{Object{12}, Object{3}}}}},
    {"integers_then_reference", "[1 2 3 0 R 4]",
     Object{Array{{Object{1}, Object{2}, reference(3), Object{4}}}}},
    {"literal_string_form", "(a)", Object{String{"a", StringFormat::Literal}}},
    {"hex_string_form", "<61>", Object{String{"a", StringFormat::Hexadecimal}}},
    {"dictionary_keeps_order",
     "<< /Type /Page /Parent 2 0 R /A [1 (x)] >>",
     Object{dict({{"Type", name("Page")},
                  {"Parent", reference(2)},
                  {"A", Object{Array{{Object{1}, Object{String{"x"}}}}}}})}},
    {"duplicate_key_last_wins_in_first_place", "<< /A 1 /B 2 /A 3 >>",
     Object{dict({{"A", Object{3}}, {"B", Object{2}}})}},
    {"key_without_value_is_null", "<< /A 1 /B >>", Object{dict({{"A", Object{1}}, {"B", Object{}}})}},
    {"nested_empty", "[[] << >> [<< /K [ ] >>]]",
     Object{Array{{Object{Array{}}, Object{Dictionary{}},
                   Object{Array{{Object{dict({{"K", Object{Array{}}}})}}}}}}}},
    // A malformed token costs that token (or its entry), not the container.
    {"stray_reference_tail_in_dictionary", "<< /X 1 0 R 0 R /Pages 2 0 R >>",
     Object{dict({{"X", reference(1)}, {"Pages", reference(2)}})}},
    {"stray_reference_tail_in_array", "[1 0 R 0 R 2]", Object{Array{{reference(1), Object{0}, Object{2}}}}},
    {"integers_where_keys_belong", "<< 1 2 /A 3 >>", Object{entry("A", Object{3})}},
    {"container_where_a_key_belongs", "<< [1 (x)] << /K 1 >> /A 3 >>", Object{entry("A", Object{3})}},
    {"keyword_for_a_value_drops_the_entry", "<< /A foo /B 1 >>", Object{entry("B", Object{1})}},
    {"bracket_for_a_value_drops_the_entry", "<< /A ] /B 1 >>", Object{entry("B", Object{1})}},
    {"array_closed_by_its_dictionary", "<< /A [1 2 >>", Object{entry("A", Object{Array{{Object{1}, Object{2}}}})}},
    {"negative_number_is_no_reference", "[-1 0 R]", Object{Array{{Object{-1}, Object{0}}}}},
    {"generation_too_large_is_no_reference", "[1 65536 R]", Object{Array{{Object{1}, Object{65536}}}}},
};

class ParseValue : public ::testing::TestWithParam<ValueCase> {};

TEST_P(ParseValue, ReadsTheValue) {
    const ValueCase& c = GetParam();
    auto r = parse_direct_object(c.input);
    ASSERT_TRUE(r) << r.error().message();
    EXPECT_EQ(*r, c.expected);
}

INSTANTIATE_TEST_SUITE_P(Pdf, ParseValue, ::testing::ValuesIn(value_cases), [](const auto& p) {
    return std::string(p.param.name);
});

TEST(ParseDirectObject, Errors) {
    const std::string_view cases[] = {
        "", "]", ">>", "[1 2", "<< /A 1", "[1 obj]", "endobj", "(abc",
        // A keyword that ends an object ends the containers still open with it.
        "<< /A 1 endobj", "<< /A [1 2 endobj", "<< /A 1 0 R 0 stream", "[1 2 endstream",
    };
    for (const std::string_view input : cases) {
        SCOPED_TRACE(input);
        auto r = parse_direct_object(input);
        ASSERT_FALSE(r);
        EXPECT_EQ(r.error().code, ObjectError::Code::Parse);
    }
}

std::string nested_arrays(std::size_t depth) {
    return std::string(depth, '[') + std::string(depth, ']');
}

std::string nested_dicts(std::size_t depth) {
    std::string s;
    for (std::size_t i = 0; i < depth; ++i) {
        s += "<< /K ";
    }
    s += "1";
    for (std::size_t i = 0; i < depth; ++i) {
        s += " >>";
    }
    return s;
}

TEST(ParseDirectObject, NestingIsRefusedBeyondTheLimit) {
    const Limits limits;
    ASSERT_EQ(limits.max_nesting, 100u);
    EXPECT_TRUE(parse_direct_object(nested_arrays(100)));
    EXPECT_TRUE(parse_direct_object(nested_dicts(100)));
    for (const std::size_t depth : {101u, 150u, 100000u}) {
        SCOPED_TRACE(depth);
        auto arrays = parse_direct_object(nested_arrays(depth));
        ASSERT_FALSE(arrays);
        EXPECT_NE(arrays.error().message().find("nested deeper than 100 levels"), std::string::npos);
        EXPECT_FALSE(parse_direct_object(nested_dicts(depth)));
    }
    // Unterminated deep nesting stops at the limit too, not at the input's end.
    EXPECT_FALSE(parse_direct_object(std::string(1'000'000, '[')));
}

// Gathered in one pass, not set key by key (which is quadratic in the count).
TEST(ParseDirectObject, LargeDictionaryKeepsEveryKeyInOrder) {
    std::string text = "<<";
    const int count = 50'000;
    for (int i = 0; i < count; ++i) {
        text += " /K" + std::to_string(i) + " " + std::to_string(i);
    }
    text += " /K0 (again) >>";
    auto r = parse_direct_object(text);
    ASSERT_TRUE(r) << r.error().message();
    const Dictionary& d = **r->as_dict();
    ASSERT_EQ(d.size(), static_cast<std::size_t>(count));
    EXPECT_EQ(d.begin()->first, "K0");
    EXPECT_EQ(d.begin()->second, Object{String{"again"}});
    EXPECT_EQ((d.end() - 1)->first, "K" + std::to_string(count - 1));
}

// ---- indirect objects and streams ---------------------------------------------------------------

std::expected<IndirectObject, ObjectError> indirect(std::string_view text, const LengthResolver& r = {}) {
    return parse_indirect_object(bytes_of(text), 0, Limits{}, r);
}

std::string content_of(const IndirectObject& o) {
    return std::get<Stream>(o.object.value).content;
}

TEST(ParseIndirectObject, ReadsHeaderAndValue) {
    auto r = indirect("7 2 obj\n<< /A 1 >>\nendobj");
    ASSERT_TRUE(r) << r.error().message();
    EXPECT_EQ(r->id, (ObjectId{7, 2}));
    EXPECT_EQ(r->object, Object{dict({{"A", Object{1}}})});
    auto empty = indirect("3 0 obj endobj");
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->object.is_null());
    // The header must be there.
    EXPECT_FALSE(indirect("7 obj 1 endobj"));
    EXPECT_FALSE(indirect("-1 0 obj 1 endobj"));
    EXPECT_FALSE(indirect("1 70000 obj 1 endobj"));
    EXPECT_FALSE(parse_indirect_object(bytes_of("1 0 obj 1"), 99, Limits{}));
}

struct StreamCase {
    std::string_view name;
    std::string text;
    std::string content;
};

const StreamCase stream_cases[] = {
    {"exact_length_lf", "1 0 obj\n<< /Length 5 >>\nstream\nhello\nendstream\nendobj", "hello"},
    {"exact_length_crlf", "1 0 obj << /Length 5 >> stream\r\nhello\r\nendstream endobj", "hello"},
    {"length_keeps_endstream_inside_data",
     "1 0 obj << /Length 14 >> stream\nab endstream c\nendstream endobj", "ab endstream c"},
    {"length_too_long_falls_back", "1 0 obj << /Length 50 >> stream\nhello\nendstream endobj", "hello"},
    {"length_too_short_falls_back", "1 0 obj << /Length 2 >> stream\nhello\nendstream endobj", "hello"},
    {"negative_length_falls_back", "1 0 obj << /Length -5 >> stream\nhello\r\nendstream endobj", "hello"},
    {"missing_length_falls_back", "1 0 obj << >> stream\nhello\rendstream endobj", "hello"},
    {"huge_length_falls_back",
     "1 0 obj << /Length 99999999999999999 >> stream\nhi\nendstream endobj", "hi"},
    {"length_not_integer_falls_back", "1 0 obj << /Length (5) >> stream\nhello\nendstream", "hello"},
    {"empty_data", "1 0 obj << /Length 0 >> stream\n\nendstream endobj", ""},
    {"binary_data", "1 0 obj << /Length 4 >> stream\n\x00\xFF\r\n\nendstream"s, "\x00\xFF\r\n"s},
};

TEST(ParseIndirectObject, StreamData) {
    for (const StreamCase& c : stream_cases) {
        SCOPED_TRACE(c.name);
        auto r = indirect(c.text);
        ASSERT_TRUE(r) << r.error().message();
        EXPECT_EQ(content_of(*r), c.content);
        // /Length is made to match the data taken, in place.
        const Stream& s = std::get<Stream>(r->object.value);
        EXPECT_EQ(*s.dict.get("Length")->as_integer(), static_cast<std::int64_t>(c.content.size()));
    }
}

TEST(ParseIndirectObject, IndirectLengthIsResolvedOrFallsBack) {
    const std::string text = "1 0 obj << /Length 9 0 R >> stream\nab endstream c\nendstream endobj";
    int asked = 0;
    auto resolved = indirect(text, [&](ObjectId id) -> std::optional<std::int64_t> {
        ++asked;
        EXPECT_EQ(id, (ObjectId{9, 0}));
        return 14;
    });
    ASSERT_TRUE(resolved);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(content_of(*resolved), "ab endstream c");
    auto unknown = indirect(text);
    ASSERT_TRUE(unknown);
    // Up to the first "endstream"; the space before it is data, not an end of line.
    EXPECT_EQ(content_of(*unknown), "ab ");
    auto wrong = indirect(text, [](ObjectId) -> std::optional<std::int64_t> { return 1; });
    ASSERT_TRUE(wrong);
    EXPECT_EQ(content_of(*wrong), "ab ");
}

TEST(ParseIndirectObject, StreamWithoutEndstreamFails) {
    auto r = indirect("1 0 obj << /Length 5 >> stream\nhello");
    ASSERT_FALSE(r);
    EXPECT_NE(r.error().message().find("stream without endstream"), std::string::npos);
}

TEST(ParseIndirectObject, StreamKeywordOnlyAfterADictionary) {
    // An array followed by "stream" is just the array.
    auto r = indirect("1 0 obj [1] stream\nabc\nendstream endobj");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->object.kind(), Kind::Array);
}

} // namespace
} // namespace quorvane::core::pdf
