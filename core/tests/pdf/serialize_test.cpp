#include "core/src/pdf/serialize.hpp"

#include "core/tests/pdf/writer_test_support.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace quorvane::core::pdf {
namespace {

using testing::array;
using testing::dict;
using testing::literal;
using testing::name;

Object hex(std::string_view bytes) {
    return Object{String{std::string(bytes), StringFormat::Hexadecimal}};
}

Object stream_object(Dictionary d, std::string_view content) {
    return Object{Stream{std::move(d), std::string(content), true}};
}

std::string edit_text(const Object& object) {
    std::string out;
    write_pdf_object(out, object);
    return out;
}

std::string file_text(const Object& object) {
    std::string out;
    write_file_object(out, object);
    return out;
}

struct TextCase {
    std::string_view name;
    Object object;
    std::string_view edit; // incremental-update text
    std::string_view file; // whole-file text
};

// The edit texts follow the fixed rules of the incremental-update writer; the
// file texts differ only where the whole-file writer keeps a value exactly
// (literal strings, every digit of a real, a point on every real).
const std::vector<TextCase>& text_cases() {
    static const std::vector<TextCase> cases = {
        {"null", Object{}, "null", "null"},
        {"true", Object{true}, "true", "true"},
        {"false", Object{false}, "false", "false"},
        {"zero", Object{std::int64_t{0}}, "0", "0"},
        {"negative_integer", Object{std::int64_t{-5}}, "-5", "-5"},
        {"largest_integer",
         Object{std::numeric_limits<std::int64_t>::max()},
         "9223372036854775807",
         "9223372036854775807"},
        {"smallest_integer",
         Object{std::numeric_limits<std::int64_t>::min()},
         "-9223372036854775808",
         "-9223372036854775808"},
        {"real_whole", Object{3.0f}, "3", "3.0"},
        {"real_half", Object{0.5f}, "0.5", "0.5"},
        {"real_tenth", Object{0.1f}, "0.1", "0.1"},
        {"real_100000_5", Object{100000.5f}, "100000.5", "100000.5"},
        {"real_rounded_to_six", Object{1.2345678f}, "1.234568", "1.2345678"},
        {"real_big_no_exponent", Object{1e10f}, "10000000000", "10000000000.0"},
        {"real_tiny", Object{1e-10f}, "0", "0.0000000001"},
        {"real_tiny_negative", Object{-1e-10f}, "0", "-0.0000000001"},
        {"real_seven_decimals", Object{1e-7f}, "0", "0.0000001"},
        {"real_negative_zero", Object{-0.0f}, "0", "-0.0"},
        {"real_negative", Object{-2.25f}, "-2.25", "-2.25"},
        {"real_nan", Object{std::numeric_limits<float>::quiet_NaN()}, "0", "0.0"},
        {"real_infinity", Object{std::numeric_limits<float>::infinity()}, "0", "0.0"},
        {"name_plain", name("Type"), "/Type", "/Type"},
        {"name_space", name("A B"), "/A#20B", "/A#20B"},
        {"name_hash", name("a#b"), "/a#23b", "/a#23b"},
        {"name_empty", name(""), "/", "/"},
        {"name_nul", name(std::string_view("a\0b", 3)), "/a#00b", "/a#00b"},
        {"name_utf8", name("\xC3\xA9"), "/#C3#A9", "/#C3#A9"},
        {"name_delimiters",
         name("%()/<>[]{}"),
         "/#25#28#29#2F#3C#3E#5B#5D#7B#7D",
         "/#25#28#29#2F#3C#3E#5B#5D#7B#7D"},
        {"name_del_and_tilde", name("~\x7F"), "/~#7F", "/~#7F"},
        {"string_literal_ab", literal("ab"), "<6162>", "(ab)"},
        {"string_hex_ab", hex("ab"), "<6162>", "<6162>"},
        {"string_empty_literal", literal(""), "<>", "()"},
        {"string_empty_hex", hex(""), "<>", "<>"},
        {"string_high_bytes",
         literal(std::string("\x00\xFF", 2)),
         "<00FF>",
         std::string_view("(\x00\xFF)", 4)},
        {"string_escapes",
         literal("a(b)c\\d\re\nf"),
         "<61286229635C640D650A66>",
         "(a\\(b\\)c\\\\d\\re\\nf)"},
        {"string_unbalanced_paren", literal(")("), "<2928>", "(\\)\\()"},
        {"array_mixed", array({Object{1}, name("A"), hex("A")}), "[1 /A <41>]", "[1 /A <41>]"},
        {"array_empty", array({}), "[]", "[]"},
        {"array_nested", array({array({}), array({Object{}})}), "[[] [null]]", "[[] [null]]"},
        {"dictionary_page",
         Object{dict({{"Type", name("Page")}, {"Count", Object{3}}})},
         "<</Type /Page /Count 3 >>",
         "<</Type /Page /Count 3 >>"},
        {"dictionary_empty", Object{Dictionary{}}, "<<>>", "<<>>"},
        {"dictionary_in_array_in_dictionary",
         Object{dict({{"A", array({Object{dict({{"B", Object{1}}})}})}})},
         "<</A [<</B 1 >>] >>",
         "<</A [<</B 1 >>] >>"},
        {"dictionary_keeps_insertion_order",
         Object{dict({{"Z", Object{1}}, {"A", Object{2}}, {"M", Object{0.25f}}})},
         "<</Z 1 /A 2 /M 0.25 >>",
         "<</Z 1 /A 2 /M 0.25 >>"},
        {"dictionary_escaped_key",
         Object{dict({{"A B", Object{true}}})},
         "<</A#20B true >>",
         "<</A#20B true >>"},
        {"reference", Object{ObjectId{12, 0}}, "12 0 R", "12 0 R"},
        {"reference_generation_65535", Object{ObjectId{7, 65535}}, "7 65535 R", "7 65535 R"},
        {"stream_length_added",
         stream_object(dict({{"Type", name("XObject")}}), "hello"),
         "<</Type /XObject /Length 5 >>\nstream\nhello\nendstream",
         "<</Type /XObject /Length 5 >>\nstream\nhello\nendstream"},
        {"stream_length_corrected_in_place",
         stream_object(dict({{"Length", Object{999}}, {"Filter", name("FlateDecode")}}), "x y\nz"),
         "<</Length 5 /Filter /FlateDecode >>\nstream\nx y\nz\nendstream",
         "<</Length 5 /Filter /FlateDecode >>\nstream\nx y\nz\nendstream"},
        {"stream_empty",
         stream_object(Dictionary{}, ""),
         "<</Length 0 >>\nstream\n\nendstream",
         "<</Length 0 >>\nstream\n\nendstream"},
    };
    return cases;
}

class SerializeText : public ::testing::TestWithParam<std::size_t> {};

TEST_P(SerializeText, EditAndFileStyles) {
    const TextCase& c = text_cases()[GetParam()];
    EXPECT_EQ(edit_text(c.object), c.edit);
    EXPECT_EQ(file_text(c.object), c.file);
}

INSTANTIATE_TEST_SUITE_P(
    Pdf, SerializeText, ::testing::Range<std::size_t>(0, text_cases().size()), [](const auto& p) {
        return std::string(text_cases()[p.param].name);
    });

// Literal texts with an embedded NUL cannot be spelled as plain string literals above.
TEST(WritePdfObject, StreamWithNulKeepsEveryByte) {
    const std::string content("x\0y\nz", 5);
    Dictionary d;
    d.set("Length", Object{999});
    const Object object = stream_object(d, content);
    const std::string expected =
        std::string("<</Length 5 >>\nstream\n") + content + std::string("\nendstream");
    EXPECT_EQ(edit_text(object), expected);
}

TEST(WritePdfObject, StreamObjectItselfIsNotChanged) {
    Dictionary d;
    d.set("Length", Object{999});
    const Object object = stream_object(d, "12345");
    (void)edit_text(object);
    const auto* s = std::get_if<Stream>(&object.value);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(*s->dict.get("Length"), Object{999});
}

TEST(WritePdfObject, AppendsToByteVectorLikeString) {
    std::vector<std::uint8_t> bytes = {'X'};
    write_pdf_object(bytes, Object{dict({{"Type", name("Page")}, {"Count", Object{3}}})});
    const std::string_view expected = "X<</Type /Page /Count 3 >>";
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), expected);
}

TEST(WritePdfDictionary, WritesTrailerText) {
    std::vector<std::uint8_t> bytes;
    write_pdf_dictionary(
        bytes,
        dict({{"Size", Object{6}}, {"Root", Object{ObjectId{1, 0}}}, {"Prev", Object{873}}}));
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "<</Size 6 /Root 1 0 R /Prev 873 >>");
}

TEST(PushPdfNumber, PrecisionCutsDecimals) {
    struct Case {
        std::string_view name;
        int precision;
        float value;
        std::string_view text;
    };
    const Case cases[] = {
        {"two_decimals", 2, 1.005f, "1"}, // 1.005f is 1.00499999… as a double
        {"two_decimals_up", 2, 2.675f, "2.67"},
        {"zero_precision", 0, 2.5f, "2"}, // round half to even on the double value
        {"zero_precision_up", 0, 2.75f, "3"},
        {"kept_when_short", 3, 0.125f, "0.125"},
        {"negative_rounding_to_zero", 3, -0.0004f, "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string out;
        push_pdf_number(out, c.precision, c.value);
        EXPECT_EQ(out, c.text);
    }
}

// Every float written in file style reads back as the same float.
TEST(PushExactReal, RoundTripsThroughText) {
    const float values[] = {
        0.1f,
        1.0f / 3.0f,
        123456.789f,
        std::numeric_limits<float>::max(),
        std::numeric_limits<float>::min(),
        std::numeric_limits<float>::denorm_min(),
        -7.25e-20f};
    for (const float value : values) {
        SCOPED_TRACE(value);
        std::string out;
        push_exact_real(out, value);
        EXPECT_EQ(out.find('e'), std::string::npos);
        EXPECT_NE(out.find('.'), std::string::npos);
        EXPECT_EQ(std::strtof(out.c_str(), nullptr), value);
    }
}

} // namespace
} // namespace quorvane::core::pdf
