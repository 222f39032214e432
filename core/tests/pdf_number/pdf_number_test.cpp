#include "core/src/pdf_number/pdf_number.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <string_view>

namespace quorvane::core::pdf_number {
namespace {

struct NumberCase {
    std::string_view name;
    unsigned decimals;
    float value;
    std::string_view text;
};

const NumberCase cases[] = {
    {"half_two_decimals", 2, 0.5f, "0.5"},
    {"integral_no_point", 2, 1.0f, "1"},
    {"zeros_kept_without_point", 2, 100.0f, "100"},
    {"rounded_to_two", 2, 1.23456f, "1.23"},
    {"exact_tie_to_even", 2, 0.125f, "0.12"},
    {"rounds_to_zero", 2, 0.001f, "0"},
    {"negative_rounds_to_zero", 2, -0.001f, "0"},
    {"negative_kept", 2, -2.5f, "-2.5"},
    {"negative_zero", 2, -0.0f, "0"},
    {"nan", 2, std::nanf(""), "0"},
    {"infinity", 2, std::numeric_limits<float>::infinity(), "0"},
    {"negative_infinity", 2, -std::numeric_limits<float>::infinity(), "0"},
    {"zero_decimals_tie_down", 0, 2.5f, "2"},
    {"zero_decimals_tie_up", 0, 3.5f, "4"},
    {"zero_decimals_integral", 0, 12.0f, "12"},
    {"shortest_form_kept", 3, 0.1f, "0.1"},
    {"largest_float",
     3,
     std::numeric_limits<float>::max(),
     "340282346638528859811704183484516925440"},
    {"smallest_denormal", 3, std::numeric_limits<float>::denorm_min(), "0"},
    {"six_decimals", 6, 1.0f / 3.0f, "0.333333"},
    {"six_decimals_twelve", 6, 12.0f, "12"},
    {"six_decimals_tiny_negative", 6, -0.0000001f, "0"},
    {"many_decimals_shortest", 200, 0.1f, "0.1"},
};

TEST(PushPdfNumber, WritesPlainDecimals) {
    for (const NumberCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::string out = "12 ";
        push_pdf_number(out, c.decimals, c.value);
        EXPECT_EQ(out, "12 " + std::string(c.text)) << "text already there is kept";
    }
}

} // namespace
} // namespace quorvane::core::pdf_number
