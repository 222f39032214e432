// decode_stream and compress_stream on object-model streams.
#include "core/src/pdf/document.hpp"
#include "core/src/pdf/filters.hpp"
#include "core/src/pdf/object.hpp"
#include "core/tests/pdf/filter_test_support.hpp"
#include "core/tests/pdf/object_builders.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace quorvane::core::pdf {
namespace {

using filter_test::error_code;
using filter_test::sample_bytes;
using Code = ObjectError::Code;

using filter_test::unlimited;

using testing::array;
using testing::dict;
using testing::name;
using testing::reference;
Object integer(std::int64_t v) {
    return v;
}

Stream stream(Dictionary d, std::string content) {
    return Stream::with_content(std::move(d), std::move(content));
}

std::string hex_of(std::string_view bytes) {
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string out;
    for (const char ch : bytes) {
        const auto b = static_cast<unsigned char>(ch);
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out + ">";
}

// Two rows of three bytes, PNG "Up" filtered, and what they decode to.
const std::string up_rows("\x02\x01\x02\x03\x02\x01\x01\x01", 8);
const std::string up_plain("\x01\x02\x03\x02\x03\x04", 6);

TEST(StreamFilterDecode, NoFilterGivesStoredBytesWithinTheCap) {
    const Document doc;
    const Stream s = stream({}, "BT ET");
    const auto decoded = decode_stream(doc, s, 5);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(*decoded, "BT ET");
    EXPECT_EQ(error_code(decode_stream(doc, s, 4)), Code::DecodeLimitExceeded);
}

TEST(StreamFilterDecode, ReadsFilterAndParametersThroughTheDocument) {
    const std::string text = sample_bytes(2'000, 51);
    Document doc;
    doc.set_object({10, 0}, name("FlateDecode"));
    doc.set_object({11, 0}, dict({{"Predictor", integer(12)}, {"Columns", reference(12)}}));
    doc.set_object({12, 0}, integer(3));
    doc.set_object({13, 0}, array({name("ASCIIHexDecode"), reference(10)}));
    doc.set_object({14, 0}, reference(13)); // a chain of two references

    struct Case {
        std::string_view name;
        Dictionary dictionary;
        std::string content;
        std::string expected;
    };
    const Case cases[] = {
        {"filter_by_reference",
         dict({{"Filter", reference(10)}}),
         filter_test::zlib_compress(text),
         text},
        {"array_with_referenced_name",
         dict({{"Filter", array({name("AHx"), reference(10)})}}),
         hex_of(filter_test::zlib_compress(text)),
         text},
        {"array_behind_two_references",
         dict({{"Filter", reference(14)}}),
         hex_of(filter_test::zlib_compress(text)),
         text},
        {"parms_array_with_null_and_reference",
         dict(
             {{"Filter", array({name("ASCIIHexDecode"), name("FlateDecode")})},
              {"DecodeParms", array({Object{}, reference(11)})}}),
         hex_of(filter_test::zlib_compress(up_rows)),
         up_plain},
        {"parms_array_shorter_than_filters",
         dict(
             {{"Filter", array({name("FlateDecode"), name("ASCIIHexDecode")})},
              {"DecodeParms", array({Object{}})}}),
         filter_test::zlib_compress(hex_of("abc")),
         "abc"},
        {"one_parms_dictionary_for_every_filter",
         dict(
             {{"Filter", array({name("ASCIIHexDecode"), name("FlateDecode")})},
              {"DecodeParms", reference(11)}}),
         hex_of(filter_test::zlib_compress(up_rows)),
         up_plain},
        {"inline_image_dp",
         dict(
             {{"Filter", name("Fl")},
              {"DP", dict({{"Predictor", integer(10)}, {"Columns", integer(3)}})}}),
         filter_test::zlib_compress(up_rows),
         up_plain},
        {"non_integer_parameter_means_default",
         dict(
             {{"Filter", name("FlateDecode")},
              {"DecodeParms", dict({{"Predictor", name("PNG")}, {"Columns", Object{3.0f}}})}}),
         filter_test::zlib_compress(up_rows),
         up_rows},
        {"lzw_early_change_0",
         dict(
             {{"Filter", name("LZWDecode")}, {"DecodeParms", dict({{"EarlyChange", integer(0)}})}}),
         filter_test::lzw_encode(text, 0),
         text},
        {"missing_filter_object_reads_as_null", dict({{"Filter", reference(99)}}), "raw", "raw"},
        {"null_filter", dict({{"Filter", Object{}}}), "raw", "raw"},
        {"empty_filter_array", dict({{"Filter", array({})}}), "raw", "raw"},
        {"crypt_is_a_no_op",
         dict({{"Filter", array({name("Crypt"), name("ASCIIHexDecode")})}}),
         "616263>",
         "abc"},
        {"brotli",
         dict({{"Filter", name("BrotliDecode")}}),
         filter_test::brotli_compress(text),
         text},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto decoded = decode_stream(doc, stream(c.dictionary, c.content), unlimited);
        ASSERT_TRUE(decoded) << decoded.error().message();
        EXPECT_EQ(*decoded, c.expected);
    }
}

TEST(StreamFilterDecode, Failures) {
    Document doc;
    doc.set_object({20, 0}, reference(21));
    doc.set_object({21, 0}, reference(20)); // a reference cycle
    struct Case {
        std::string_view name;
        Dictionary dictionary;
        std::string content;
        Code code;
        std::string detail;
    };
    const Case cases[] = {
        {"image_filter_last",
         dict({{"Filter", array({name("FlateDecode"), name("DCTDecode")})}}),
         filter_test::zlib_compress("\xff\xd8"),
         Code::UnsupportedFilter,
         "DCTDecode"},
        {"jbig2",
         dict({{"Filter", name("JBIG2Decode")}}),
         "x",
         Code::UnsupportedFilter,
         "JBIG2Decode"},
        {"unknown_filter",
         dict({{"Filter", name("SnappyDecode")}}),
         "x",
         Code::UnsupportedFilter,
         "SnappyDecode"},
        {"filter_element_not_a_name",
         dict({{"Filter", array({integer(3)})}}),
         "x",
         Code::ObjectType,
         ""},
        {"filter_a_string",
         dict({{"Filter", Object{String{"FlateDecode"}}}}),
         "x",
         Code::ObjectType,
         ""},
        {"filter_reference_cycle", dict({{"Filter", reference(20)}}), "x", Code::ReferenceLimit, ""},
        {"damaged_data",
         dict({{"Filter", name("FlateDecode")}}),
         "\xff\xff\xff\xff",
         Code::Decompress,
         ""},
        {"bad_predictor",
         dict(
             {{"Filter", name("FlateDecode")}, {"DecodeParms", dict({{"Predictor", integer(7)}})}}),
         filter_test::zlib_compress("abc"),
         Code::Decompress,
         "unsupported predictor 7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto decoded = decode_stream(doc, stream(c.dictionary, c.content), unlimited);
        ASSERT_FALSE(decoded);
        EXPECT_EQ(decoded.error().code, c.code) << decoded.error().message();
        if (!c.detail.empty()) {
            EXPECT_EQ(decoded.error().detail, c.detail);
        }
    }
}

TEST(StreamFilterDecode, FlateBombIsToldApartFromOtherErrors) {
    const Document doc;
    const Stream s = stream(dict({{"Filter", name("FlateDecode")}}), filter_test::zero_bomb(64));
    const auto decoded = decode_stream(doc, s, std::size_t{1} << 20);
    ASSERT_FALSE(decoded);
    EXPECT_EQ(decoded.error().code, Code::DecodeLimitExceeded);
}

// ---- compress_stream ---------------------------------------------------------------------------

TEST(StreamFilterCompress, CompressesPlainStreamsAndKeepsKeyOrder) {
    const std::string text = sample_bytes(10'000, 52);
    Stream s = stream(dict({{"Type", name("XObject")}}), text);
    s.dict.set("Subtype", name("Form"));
    ASSERT_TRUE(compress_stream(s));
    std::vector<std::string> keys;
    for (const auto& [key, value] : s.dict) {
        keys.push_back(key);
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"Type", "Length", "Subtype", "Filter"}));
    EXPECT_EQ(s.dict.get("Filter")->as_name().value_or(""), "FlateDecode");
    EXPECT_EQ(
        s.dict.get("Length")->as_integer().value_or(-1),
        static_cast<std::int64_t>(s.content.size()));
    const auto [ok, plain] = filter_test::zlib_uncompress(s.content, text.size());
    ASSERT_TRUE(ok);
    EXPECT_EQ(plain, text);
    EXPECT_EQ(decode_stream(Document{}, s, unlimited).value_or(""), text);
}

TEST(StreamFilterCompress, LeavesStreamsItMustNotTouch) {
    const std::string text(5'000, 'a');
    Stream filtered = stream(dict({{"Filter", name("ASCIIHexDecode")}}), text);
    Stream null_filter = stream(dict({{"Filter", Object{}}}), text);
    Stream refused = stream({}, text);
    refused.allows_compression = false;
    Stream empty = stream({}, "");
    for (Stream* s : {&filtered, &null_filter, &refused, &empty}) {
        const Stream before = *s;
        EXPECT_FALSE(compress_stream(*s));
        EXPECT_EQ(*s, before);
    }
}

TEST(StreamFilterCompress, KeepsTheCompressedFormOnlyWhenItSavesMoreThan19Bytes) {
    // Random bytes do not compress; zeros after them add almost nothing to the
    // compressed size. Grow the zeros until the saving is exactly 19, then 20.
    const std::string noise = sample_bytes(300, 53, false);
    std::optional<std::string> saves_19;
    std::optional<std::string> saves_20;
    for (std::size_t zeros = 0; zeros < 200 && !(saves_19 && saves_20); ++zeros) {
        const std::string plain = noise + std::string(zeros, '\0');
        const std::size_t compressed = filter_test::zlib_compress(plain, 9).size();
        if (plain.size() == compressed + 19) {
            saves_19 = plain;
        } else if (plain.size() == compressed + 20) {
            saves_20 = plain;
        }
    }
    ASSERT_TRUE(saves_19 && saves_20);
    Stream at_limit = stream({}, *saves_19);
    EXPECT_FALSE(compress_stream(at_limit));
    EXPECT_EQ(at_limit.content, *saves_19);
    EXPECT_FALSE(at_limit.dict.has("Filter"));
    Stream past = stream({}, *saves_20);
    EXPECT_TRUE(compress_stream(past));
    EXPECT_EQ(past.content.size() + 20, saves_20->size());
}

} // namespace
} // namespace quorvane::core::pdf
