// PNG predictors 10-15 and TIFF predictor 2, checked against forward encoders
// written here from the PNG standard and TIFF 6.0, section 14.
#include "core/src/pdf/filters.hpp"
#include "core/tests/pdf/filter_test_support.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

namespace quorvane::core::pdf {
namespace {

using filter_test::error_code;
using Code = ObjectError::Code;

constexpr std::size_t unlimited = std::size_t{1} << 30;

struct Shape {
    int colors = 1;
    int bpc = 8;
    int columns = 1;
    std::size_t row_bytes() const {
        return (static_cast<std::size_t>(columns) * colors * bpc + 7) / 8;
    }
    std::size_t pixel_bytes() const {
        return bpc < 8 ? 1 : static_cast<std::size_t>(colors * bpc / 8);
    }
};

int paeth_reference(int a, int b, int c) {
    const int p = a + b - c;
    const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    if (pa <= pb && pa <= pc) {
        return a;
    }
    return pb <= pc ? b : c;
}

// Filters each row of `plain` with types[row % size], as a PNG writer does.
std::string png_encode(const std::string& plain, const Shape& s, const std::vector<int>& types) {
    const std::size_t rb = s.row_bytes(), bpp = s.pixel_bytes();
    std::string out;
    const auto byte = [&plain](std::size_t i) {
        return static_cast<int>(static_cast<unsigned char>(plain[i]));
    };
    for (std::size_t row = 0; row * rb < plain.size(); ++row) {
        const int type = types[row % types.size()];
        out.push_back(static_cast<char>(type));
        for (std::size_t x = 0; x < rb; ++x) {
            const std::size_t i = row * rb + x;
            const int a = x >= bpp ? byte(i - bpp) : 0;
            const int b = row > 0 ? byte(i - rb) : 0;
            const int c = row > 0 && x >= bpp ? byte(i - rb - bpp) : 0;
            const int predicted = type == 1   ? a
                                  : type == 2 ? b
                                  : type == 3 ? (a + b) / 2
                                  : type == 4 ? paeth_reference(a, b, c)
                                              : 0;
            out.push_back(static_cast<char>((byte(i) - predicted) & 0xFF));
        }
    }
    return out;
}

unsigned get_sample(const std::string& d, std::size_t row_start, std::size_t s, int bpc) {
    const std::size_t bit = s * static_cast<std::size_t>(bpc);
    unsigned v = 0;
    for (int k = 0; k < bpc; ++k) {
        const std::size_t b = bit + static_cast<std::size_t>(k);
        const auto byte = static_cast<unsigned char>(d[row_start + b / 8]);
        v = (v << 1) | ((byte >> (7 - b % 8)) & 1u);
    }
    return v;
}

void set_sample(std::string& d, std::size_t row_start, std::size_t s, int bpc, unsigned v) {
    const std::size_t bit = s * static_cast<std::size_t>(bpc);
    for (int k = 0; k < bpc; ++k) {
        const std::size_t b = bit + static_cast<std::size_t>(k);
        const unsigned one = (v >> (bpc - 1 - k)) & 1u;
        auto byte = static_cast<unsigned char>(d[row_start + b / 8]);
        const auto mask = static_cast<unsigned char>(1u << (7 - b % 8));
        byte = static_cast<unsigned char>(one ? (byte | mask) : (byte & ~mask));
        d[row_start + b / 8] = static_cast<char>(byte);
    }
}

// Horizontal differencing per component, row by row (padding bits untouched).
std::string tiff_encode(const std::string& plain, const Shape& s) {
    std::string out = plain;
    const std::size_t rb = s.row_bytes();
    const std::size_t samples = static_cast<std::size_t>(s.columns) * s.colors;
    const unsigned mask = s.bpc == 16 ? 0xFFFFu : (1u << s.bpc) - 1u;
    for (std::size_t start = 0; start + rb <= plain.size(); start += rb) {
        for (std::size_t i = samples; i-- > static_cast<std::size_t>(s.colors);) {
            const unsigned own = get_sample(plain, start, i, s.bpc);
            const unsigned left = get_sample(plain, start, i - s.colors, s.bpc);
            set_sample(out, start, i, s.bpc, (own - left) & mask);
        }
    }
    return out;
}

struct ShapeCase {
    std::string_view name;
    Shape shape;
    std::size_t rows = 6;
};

// Test output names the case, not the bytes of the record.
void PrintTo(const ShapeCase& c, std::ostream* os) {
    *os << c.name;
}

const ShapeCase shape_cases[] = {
    {"gray8", {1, 8, 7}},
    {"rgb8", {3, 8, 5}},
    {"cmyk8", {4, 8, 3}},
    {"rgb16", {3, 16, 4}},
    {"gray16", {1, 16, 9}},
    {"bilevel", {1, 1, 13}},
    {"rgb2", {3, 2, 5}},
    {"two_colour4", {2, 4, 3}},
    {"gray4_odd", {1, 4, 5}},
    {"one_pixel_rows", {1, 8, 1}, 20},
};

class PredictorFilters : public testing::TestWithParam<ShapeCase> {};

TEST_P(PredictorFilters, PngEveryRowType) {
    const ShapeCase& c = GetParam();
    const std::string plain = filter_test::sample_bytes(
        c.shape.row_bytes() * c.rows, static_cast<std::uint32_t>(c.rows), false);
    for (const std::vector<int>& types :
         {std::vector<int>{0}, {1}, {2}, {3}, {4}, {0, 1, 2, 3, 4, 4, 3, 2, 1}}) {
        for (const int predictor : {10, 12, 15}) {
            SCOPED_TRACE(
                testing::Message() << "first type " << types.front() << " predictor " << predictor);
            const FilterParams params{
                .predictor = predictor,
                .colors = c.shape.colors,
                .bits_per_component = c.shape.bpc,
                .columns = c.shape.columns};
            const auto decoded =
                apply_predictor(png_encode(plain, c.shape, types), params, unlimited);
            ASSERT_TRUE(decoded) << decoded.error().message();
            EXPECT_EQ(*decoded, plain);
        }
    }
}

TEST_P(PredictorFilters, Tiff) {
    const ShapeCase& c = GetParam();
    const std::string plain = filter_test::sample_bytes(
        c.shape.row_bytes() * c.rows, static_cast<std::uint32_t>(c.rows + 100), false);
    const FilterParams params{
        .predictor = 2,
        .colors = c.shape.colors,
        .bits_per_component = c.shape.bpc,
        .columns = c.shape.columns};
    const std::string encoded = tiff_encode(plain, c.shape);
    if (c.shape.columns > 1) {
        ASSERT_NE(encoded, plain); // the encoder did change something
    }
    const auto decoded = apply_predictor(encoded, params, unlimited);
    ASSERT_TRUE(decoded) << decoded.error().message();
    EXPECT_EQ(*decoded, plain);
}

INSTANTIATE_TEST_SUITE_P(Pdf, PredictorFilters, testing::ValuesIn(shape_cases), [](const auto& p) {
    return std::string(p.param.name);
});

TEST(PngPredictorFilter, FiveRowsOfFourColumns) {
    // Predictor 12, Columns 4: five rows of a type byte and four bytes give 20 bytes.
    std::string rows;
    for (int r = 0; r < 5; ++r) {
        rows += std::string("\x02\x01\x02\x03\x04", 5);
    }
    const auto decoded = apply_predictor(rows, {.predictor = 12, .columns = 4}, unlimited);
    ASSERT_TRUE(decoded);
    ASSERT_EQ(decoded->size(), 20u);
    EXPECT_EQ(decoded->substr(16), std::string("\x05\x0a\x0f\x14", 4)); // five times 1 2 3 4
}

TEST(PngPredictorFilter, LastRowCutShortIsKeptAsFarAsItGoes) {
    const Shape shape{3, 8, 4};
    const std::string plain = filter_test::sample_bytes(shape.row_bytes() * 4, 41, false);
    std::string encoded = png_encode(plain, shape, {4, 1, 3, 2});
    encoded.resize(encoded.size() - 5);
    const auto decoded =
        apply_predictor(encoded, {.predictor = 11, .colors = 3, .columns = 4}, unlimited);
    ASSERT_TRUE(decoded) << decoded.error().message();
    EXPECT_EQ(*decoded, plain.substr(0, plain.size() - 5));
}

TEST(PngPredictorFilter, UnknownRowTypeIsAnError) {
    const auto decoded = apply_predictor(
        std::string("\x00\x01\x02\x05\x01\x02", 6), {.predictor = 10, .columns = 2}, unlimited);
    ASSERT_FALSE(decoded);
    EXPECT_EQ(decoded.error().code, Code::Decompress);
    EXPECT_EQ(decoded.error().detail, "invalid PNG predictor row type");
}

TEST(PngPredictorFilter, HugeColumnsWithLittleDataNeedsNoLargeBuffer) {
    // A row of 4 GiB declared, three bytes given: one partial row.
    const auto decoded = apply_predictor(
        std::string("\x01\x05\x01\x01", 4), {.predictor = 11, .columns = 4'294'967'295}, unlimited);
    ASSERT_TRUE(decoded) << decoded.error().message();
    EXPECT_EQ(*decoded, "\x05\x06\x07");
}

TEST(PngPredictorFilter, CapCountsOutputBytes) {
    const std::string rows(5 * 5, '\0'); // five rows of four bytes after type bytes
    const FilterParams params{.predictor = 10, .columns = 4};
    EXPECT_TRUE(apply_predictor(rows, params, 20));
    EXPECT_EQ(error_code(apply_predictor(rows, params, 19)), Code::DecodeLimitExceeded);
}

TEST(PredictorFilter, NoneLeavesDataAlone) {
    const auto same =
        apply_predictor("\x02\x01\x01", {.predictor = 1, .bits_per_component = 3}, unlimited);
    ASSERT_TRUE(same);
    EXPECT_EQ(*same, "\x02\x01\x01");
}

TEST(PredictorFilter, InvalidParametersAreErrors) {
    struct Case {
        std::string_view name;
        FilterParams params;
    };
    const Case cases[] = {
        {"predictor_0", {.predictor = 0}},
        {"predictor_3", {.predictor = 3}},
        {"predictor_9", {.predictor = 9}},
        {"predictor_16", {.predictor = 16}},
        {"bpc_3", {.predictor = 12, .bits_per_component = 3}},
        {"bpc_32", {.predictor = 2, .bits_per_component = 32}},
        {"colors_0", {.predictor = 12, .colors = 0}},
        {"columns_negative", {.predictor = 2, .columns = -4}},
        {"row_size_overflow",
         {.predictor = 12, .colors = 1 << 30, .bits_per_component = 16, .columns = INT64_MAX / 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(
            error_code(apply_predictor(std::string("\x00\x01\x02\x03", 4), c.params, unlimited)),
            Code::Decompress);
    }
}

} // namespace
} // namespace quorvane::core::pdf
