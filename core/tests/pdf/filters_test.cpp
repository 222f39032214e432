#include "core/src/pdf/filters.hpp"

#include "core/tests/pdf/filter_test_support.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace quorvane::core::pdf {
namespace {

using filter_test::error_code;
using filter_test::sample_bytes;
using Code = ObjectError::Code;

constexpr std::size_t unlimited = std::size_t{1} << 30;

// ---- FlateDecode -------------------------------------------------------------------------------

TEST(FlateFilter, DecodesZlibStreamsAtEveryLevel) {
    const std::vector<std::string> inputs = {
        "", "q", sample_bytes(100'000, 1), sample_bytes(70'000, 2, false)};
    for (const std::string& input : inputs) {
        for (const int level : {0, 1, 6, 9}) {
            SCOPED_TRACE(testing::Message() << "size " << input.size() << " level " << level);
            const auto decoded = flate_decode(filter_test::zlib_compress(input, level), unlimited);
            ASSERT_TRUE(decoded) << decoded.error().message();
            EXPECT_EQ(*decoded, input);
        }
    }
}

TEST(FlateFilter, RetriesWithoutZlibHeader) {
    const std::string input = sample_bytes(20'000, 3);
    const std::string raw = filter_test::raw_deflate(input);
    ASSERT_NE(raw.substr(0, 1), "\x78"); // no zlib header to lean on
    const auto decoded = flate_decode(raw, unlimited);
    ASSERT_TRUE(decoded) << decoded.error().message();
    EXPECT_EQ(*decoded, input);
}

TEST(FlateFilter, CutStreamGivesTheDecodedPrefix) {
    const std::string input = sample_bytes(200'000, 4, false);
    const std::string z = filter_test::zlib_compress(input);
    const auto decoded = flate_decode(std::string_view(z).substr(0, z.size() / 2), unlimited);
    ASSERT_TRUE(decoded) << decoded.error().message();
    EXPECT_GT(decoded->size(), 0u);
    EXPECT_LT(decoded->size(), input.size());
    EXPECT_EQ(*decoded, input.substr(0, decoded->size()));
}

TEST(FlateFilter, WrongChecksumKeepsTheData) {
    const std::string input = sample_bytes(5'000, 5);
    std::string z = filter_test::zlib_compress(input);
    z.back() = static_cast<char>(z.back() ^ 0x55);
    const auto decoded = flate_decode(z, unlimited);
    ASSERT_TRUE(decoded) << decoded.error().message();
    EXPECT_EQ(*decoded, input);
}

TEST(FlateFilter, DamagedAfterOutputGivesTheGoodPart) {
    const std::string input = sample_bytes(300'000, 6, false);
    std::string z = filter_test::zlib_compress(input, 0); // stored blocks: damage is local
    // Break the header of the second stored block (LEN must match ~NLEN).
    const std::size_t second_block = 2 + 5 + 65535;
    z[second_block + 1] = static_cast<char>(z[second_block + 1] ^ 0xFF);
    const auto decoded = flate_decode(z, unlimited);
    ASSERT_TRUE(decoded) << decoded.error().message();
    EXPECT_EQ(*decoded, input.substr(0, 65535));
}

TEST(FlateFilter, UndecodableDataIsAnError) {
    struct Case {
        std::string_view name;
        std::string input;
    };
    const Case cases[] = {
        // Bad zlib header, and as raw deflate a final block of the reserved type 3.
        {"reserved_block_type", std::string("\xff\xff\xff\xff", 4)},
        {"header_only", std::string("\x78\x9c", 2)},
        {"bad_header_stored_block_cut", std::string("\x00\x05\x00", 3)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto decoded = flate_decode(c.input, unlimited);
        ASSERT_FALSE(decoded);
        EXPECT_EQ(decoded.error().code, Code::Decompress);
        EXPECT_TRUE(decoded.error().message().starts_with("decompression error: "))
            << decoded.error().message();
    }
}

TEST(FlateFilter, BombStopsAtTheCap) {
    // 1 GiB of zeros in about 1 MB of deflate data.
    const std::string bomb = filter_test::zero_bomb(1024);
    ASSERT_LT(bomb.size(), std::size_t{2} << 20);
    const std::size_t cap = std::size_t{1} << 20;
    const auto decoded = flate_decode(bomb, cap);
    ASSERT_FALSE(decoded);
    EXPECT_EQ(decoded.error().code, Code::DecodeLimitExceeded);
    EXPECT_EQ(decoded.error().message(), "decompressed output exceeded the 1048576-byte limit");
}

TEST(FlateFilter, BombBuilderMakesAValidStream) {
    // The same construction at 4 MiB decodes completely, checksum and all.
    const std::string small = filter_test::zero_bomb(4);
    const auto [ok, plain] = filter_test::zlib_uncompress(small, std::size_t{4} << 20);
    ASSERT_TRUE(ok);
    EXPECT_EQ(plain, std::string(std::size_t{4} << 20, '\0'));
    const auto decoded = flate_decode(small, std::size_t{4} << 20);
    ASSERT_TRUE(decoded) << decoded.error().message();
    EXPECT_EQ(*decoded, plain);
}

TEST(FlateEncodeFilter, ZlibReadsWhatItWrites) {
    for (const int level : {-1, 0, 9}) {
        SCOPED_TRACE(level);
        const std::string input = sample_bytes(50'000, 7);
        const auto encoded = flate_encode(input, level);
        ASSERT_TRUE(encoded);
        const auto [ok, plain] = filter_test::zlib_uncompress(*encoded, input.size());
        ASSERT_TRUE(ok);
        EXPECT_EQ(plain, input);
        if (level == 9) {
            EXPECT_LT(encoded->size(), input.size() / 4);
        }
    }
}

TEST(FlateEncodeFilter, RefusesAnInvalidLevel) {
    EXPECT_EQ(error_code(flate_encode("abc", 10)), Code::Write);
    EXPECT_EQ(error_code(flate_encode("abc", -2)), Code::Write);
}

// ---- BrotliDecode ------------------------------------------------------------------------------

TEST(BrotliFilter, DecodesLibbrotliOutput) {
    for (const std::string& input :
         {std::string(),
          sample_bytes(1, 8),
          sample_bytes(300'000, 9),
          sample_bytes(9'000, 10, false)}) {
        SCOPED_TRACE(input.size());
        const auto decoded = brotli_decode(filter_test::brotli_compress(input), unlimited);
        ASSERT_TRUE(decoded) << decoded.error().message();
        EXPECT_EQ(*decoded, input);
    }
}

TEST(BrotliFilter, DamagedOrCutDataIsAnError) {
    const std::string good = filter_test::brotli_compress(sample_bytes(50'000, 11, false));
    const auto cut = brotli_decode(std::string_view(good).substr(0, good.size() / 2), unlimited);
    ASSERT_FALSE(cut);
    EXPECT_EQ(cut.error().code, Code::Decompress);
    EXPECT_EQ(cut.error().detail, "unexpected end of Brotli data");
    const auto garbage = brotli_decode(std::string(64, '\xff'), unlimited);
    ASSERT_FALSE(garbage);
    EXPECT_EQ(garbage.error().code, Code::Decompress);
}

// ---- caps: every decoder, at the limit and one byte past it ------------------------------------

struct CapCase {
    std::string_view name;
    std::string filter;
    std::string encoded;
    std::string plain;
};

// Test output names the case, not the bytes of the record.
void PrintTo(const CapCase& c, std::ostream* os) {
    *os << c.name;
}

std::vector<CapCase> cap_cases() {
    const std::string text = sample_bytes(40'000, 12);
    const std::string zeros(100'000, '\0');
    return {
        {"flate", "FlateDecode", filter_test::zlib_compress(text), text},
        {"flate_zeros", "FlateDecode", filter_test::zlib_compress(zeros), zeros},
        {"raw_deflate", "FlateDecode", filter_test::raw_deflate(text), text},
        {"brotli", "BrotliDecode", filter_test::brotli_compress(zeros), zeros},
        {"lzw", "LZWDecode", filter_test::lzw_encode(text, 1), text},
        {"run_length", "RunLengthDecode", filter_test::run_length_encode(zeros), zeros},
        {"ascii85_z", "ASCII85Decode", std::string(2'000, 'z') + "~>", std::string(8'000, '\0')},
        {"ascii85_tail", "ASCII85Decode", "9jqo^Bla~>", "Man is"},
        {"ascii_hex", "ASCIIHexDecode", "48656c6c6f7>", std::string("Hellop", 6)},
    };
}

class FilterCap : public testing::TestWithParam<CapCase> {};

TEST_P(FilterCap, HoldsAtTheLimitAndFailsOnePast) {
    const CapCase& c = GetParam();
    const std::size_t n = c.plain.size();
    const auto at_limit = decode_filter(c.filter, {}, c.encoded, n);
    ASSERT_TRUE(at_limit) << at_limit.error().message();
    EXPECT_EQ(*at_limit, c.plain);
    const auto past = decode_filter(c.filter, {}, c.encoded, n - 1);
    ASSERT_FALSE(past);
    EXPECT_EQ(past.error().code, Code::DecodeLimitExceeded);
    EXPECT_EQ(
        past.error().message(),
        "decompressed output exceeded the " + std::to_string(n - 1) + "-byte limit");
}

INSTANTIATE_TEST_SUITE_P(Pdf, FilterCap, testing::ValuesIn(cap_cases()), [](const auto& p) {
    return std::string(p.param.name);
});

// ---- names and chains --------------------------------------------------------------------------

TEST(DecodeFilter, AbbreviationsAreTheFullFilters) {
    const std::string text = "abc";
    struct Case {
        std::string_view name;
        std::string encoded;
    };
    const Case cases[] = {
        {"Fl", filter_test::zlib_compress(text)},
        {"LZW", filter_test::lzw_encode(text, 1)},
        {"A85", "@:E^~>"},
        {"AHx", "616263>"},
        {"RL",
         "\x02"
         "abc\x80"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto decoded = decode_filter(c.name, {}, c.encoded, unlimited);
        ASSERT_TRUE(decoded) << decoded.error().message();
        EXPECT_EQ(*decoded, text);
    }
}

TEST(DecodeFilter, UnknownAndImageFiltersAreUnsupported) {
    for (const std::string_view name :
         {"DCTDecode",
          "DCT",
          "JPXDecode",
          "CCITTFaxDecode",
          "CCF",
          "JBIG2Decode",
          "FooDecode",
          "flatedecode",
          ""}) {
        SCOPED_TRACE(name);
        const auto decoded = decode_filter(name, {}, "abc", unlimited);
        ASSERT_FALSE(decoded);
        EXPECT_EQ(decoded.error().code, Code::UnsupportedFilter);
        EXPECT_EQ(decoded.error().message(), "unsupported filter: " + std::string(name));
    }
    EXPECT_TRUE(is_image_filter("DCTDecode"));
    EXPECT_TRUE(is_image_filter("JBIG2Decode"));
    EXPECT_FALSE(is_image_filter("FlateDecode"));
    EXPECT_FALSE(is_image_filter("FooDecode"));
}

TEST(DecodeFilter, CryptPassesBytesThrough) {
    const auto decoded = decode_filter("Crypt", {}, "already decrypted", unlimited);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(*decoded, "already decrypted");
}

TEST(DecodeFilter, FlateAppliesItsPredictor) {
    // Two rows of three bytes with PNG "Up" prediction.
    const std::string rows("\x02\x01\x02\x03\x02\x01\x01\x01", 8);
    const FilterParams params{.predictor = 12, .columns = 3};
    const auto decoded =
        decode_filter("FlateDecode", params, filter_test::zlib_compress(rows), unlimited);
    ASSERT_TRUE(decoded) << decoded.error().message();
    EXPECT_EQ(*decoded, std::string("\x01\x02\x03\x02\x03\x04", 6));
    // ASCIIHexDecode takes no parameters: the same dictionary changes nothing.
    const auto hex = decode_filter("ASCIIHexDecode", params, "0201>", unlimited);
    ASSERT_TRUE(hex);
    EXPECT_EQ(*hex, std::string("\x02\x01", 2));
}

TEST(DecodeFilterChain, AppliesStepsInOrder) {
    const std::string plain = sample_bytes(3'000, 13);
    const std::string z = filter_test::zlib_compress(plain);
    std::string hex;
    for (const char ch : z) {
        static constexpr char digits[] = "0123456789ABCDEF";
        const auto b = static_cast<unsigned char>(ch);
        hex += digits[b >> 4];
        hex += digits[b & 15];
    }
    hex += '>';
    const std::vector<FilterStep> steps = {{.name = "ASCIIHexDecode"}, {.name = "FlateDecode"}};
    const auto decoded = decode_filter_chain(steps, hex, unlimited);
    ASSERT_TRUE(decoded) << decoded.error().message();
    EXPECT_EQ(*decoded, plain);
}

TEST(DecodeFilterChain, EmptyChainReturnsTheBytesWithinTheCap) {
    const auto same = decode_filter_chain({}, "abcd", 4);
    ASSERT_TRUE(same);
    EXPECT_EQ(*same, "abcd");
    EXPECT_EQ(error_code(decode_filter_chain({}, "abcd", 3)), Code::DecodeLimitExceeded);
}

TEST(DecodeFilterChain, CapHoldsForIntermediateSteps) {
    // Inflating gives 2,001 hexadecimal characters, which become 1,000 bytes:
    // the middle step's output counts against the cap too.
    const std::string plain = sample_bytes(1'000, 14, false);
    std::string hex;
    for (const char ch : plain) {
        static constexpr char digits[] = "0123456789abcdef";
        const auto b = static_cast<unsigned char>(ch);
        hex += digits[b >> 4];
        hex += digits[b & 15];
    }
    hex += '>';
    const std::vector<FilterStep> steps = {{.name = "FlateDecode"}, {.name = "ASCIIHexDecode"}};
    const std::string input = filter_test::zlib_compress(hex);
    const auto ok = decode_filter_chain(steps, input, hex.size());
    ASSERT_TRUE(ok) << ok.error().message();
    EXPECT_EQ(*ok, plain);
    EXPECT_EQ(
        error_code(decode_filter_chain(steps, input, hex.size() - 1)), Code::DecodeLimitExceeded);
}

TEST(DecodeFilterChain, StopsAtAnImageFilterNamingIt) {
    const std::vector<FilterStep> steps = {{.name = "FlateDecode"}, {.name = "DCTDecode"}};
    const auto decoded =
        decode_filter_chain(steps, filter_test::zlib_compress("\xff\xd8"), unlimited);
    ASSERT_FALSE(decoded);
    EXPECT_EQ(decoded.error().code, Code::UnsupportedFilter);
    EXPECT_EQ(decoded.error().detail, "DCTDecode");
}

TEST(DecodeFilterChain, ErrorOfAStepIsTheResult) {
    const std::vector<FilterStep> steps = {{.name = "ASCIIHexDecode"}, {.name = "FlateDecode"}};
    const auto decoded = decode_filter_chain(steps, "4G>", unlimited);
    ASSERT_FALSE(decoded);
    EXPECT_EQ(decoded.error().code, Code::Decompress);
}

} // namespace
} // namespace quorvane::core::pdf
