#include "core/src/pdf/filters.hpp"
#include "core/tests/pdf/filter_test_support.hpp"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace quorvane::core::pdf {
namespace {

using filter_test::error_code;
using filter_test::pack_codes;
using filter_test::sample_bytes;
using Code = ObjectError::Code;

constexpr std::size_t unlimited = std::size_t{1} << 30;

// ISO 32000-2, 7.4.4.2: "-----A---B" is the code sequence
// 256 45 258 258 65 259 66 257, written with 9-bit codes as 80 0B 60 50 22 0C 0C 85 01.
const std::vector<std::uint32_t> reference_codes = {256, 45, 258, 258, 65, 259, 66, 257};

TEST(LzwFilter, ReferenceExample) {
    const std::string encoded = pack_codes(reference_codes, 9);
    ASSERT_EQ(encoded, std::string("\x80\x0B\x60\x50\x22\x0C\x0C\x85\x01", 9));
    for (const std::int64_t early : {0, 1}) {
        SCOPED_TRACE(early);
        const auto decoded = lzw_decode(encoded, early, unlimited);
        ASSERT_TRUE(decoded) << decoded.error().message();
        EXPECT_EQ(*decoded, "-----A---B");
    }
}

TEST(LzwFilter, MissingEndCodeEndsWithTheInput) {
    std::vector<std::uint32_t> codes(reference_codes.begin(), reference_codes.end() - 1);
    const auto decoded = lzw_decode(pack_codes(codes, 9), 1, unlimited);
    ASSERT_TRUE(decoded) << decoded.error().message();
    EXPECT_EQ(*decoded, "-----A---B");
}

TEST(LzwFilter, DataAfterTheEndCodeIsIgnored) {
    std::vector<std::uint32_t> codes = reference_codes;
    codes.push_back(66);
    codes.push_back(300);
    const auto decoded = lzw_decode(pack_codes(codes, 9), 1, unlimited);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(*decoded, "-----A---B");
}

TEST(LzwFilter, InvalidCodesAreErrors) {
    struct Case {
        std::string_view name;
        std::vector<std::uint32_t> codes;
    };
    const Case cases[] = {
        // After a reset only single bytes are defined.
        {"table_code_first", {256, 258}},
        // 45 then 260: only 258 (being defined) may follow.
        {"code_past_next", {256, 45, 260}},
        {"code_after_reset", {256, 45, 65, 256, 259}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto decoded = lzw_decode(pack_codes(c.codes, 9), 1, unlimited);
        ASSERT_FALSE(decoded);
        EXPECT_EQ(decoded.error().code, Code::Decompress);
        EXPECT_EQ(decoded.error().detail, "invalid LZW code");
    }
}

TEST(LzwFilter, RefusesEarlyChangeOtherThanZeroOrOne) {
    EXPECT_EQ(
        error_code(lzw_decode(pack_codes(reference_codes, 9), 2, unlimited)), Code::Decompress);
    EXPECT_EQ(
        error_code(lzw_decode(pack_codes(reference_codes, 9), -1, unlimited)), Code::Decompress);
}

struct RoundTrip {
    std::string_view name;
    std::string plain;
    bool reset_when_full = true;
    bool widens = false; // enough codes for 10-bit codes
};

// Test output names the case, not the bytes of the record.
void PrintTo(const RoundTrip& c, std::ostream* os) {
    *os << c.name;
}

class LzwFilterRoundTrip : public testing::TestWithParam<RoundTrip> {};

// Enough varied data to widen codes to 10, 11 and 12 bits and fill the table.
TEST_P(LzwFilterRoundTrip, BothEarlyChangeValues) {
    const RoundTrip& c = GetParam();
    for (const int early : {0, 1}) {
        SCOPED_TRACE(early);
        const std::string encoded = filter_test::lzw_encode(c.plain, early, c.reset_when_full);
        const auto decoded = lzw_decode(encoded, early, unlimited);
        ASSERT_TRUE(decoded) << decoded.error().message();
        EXPECT_EQ(*decoded, c.plain);
        // Read with the other EarlyChange, the code widths change one code
        // apart: the output cannot be the original.
        const auto wrong = lzw_decode(encoded, 1 - early, unlimited);
        if (c.widens) {
            EXPECT_TRUE(!wrong || *wrong != c.plain);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Pdf,
    LzwFilterRoundTrip,
    testing::Values(
        RoundTrip{"empty", ""},
        RoundTrip{"one_byte", "x"},
        RoundTrip{"run", std::string(5'000, 'a')},
        RoundTrip{"text", sample_bytes(20'000, 21), true, true},
        RoundTrip{"binary_with_resets", sample_bytes(60'000, 22, false), true, true},
        RoundTrip{"binary_frozen_table", sample_bytes(60'000, 23, false), false, true}),
    [](const auto& p) { return std::string(p.param.name); });

} // namespace
} // namespace quorvane::core::pdf
