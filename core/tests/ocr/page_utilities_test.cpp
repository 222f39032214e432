#include "core/src/ocr/page_utilities.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace quorvane::core::ocr {
namespace {

using namespace std::string_literals;

TEST(PushPdfHexString, UpperCaseDigitsPerByte) {
    std::string out = "[";
    push_pdf_hex_string(out, "\x00\x0A\xAB\xFFz"s);
    EXPECT_EQ(out, "[<000AABFF7A>");
    std::string empty;
    push_pdf_hex_string(empty, "");
    EXPECT_EQ(empty, "<>");
    std::vector<std::uint8_t> bytes = {'x'};
    push_pdf_hex_string(bytes, "A");
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "x<41>");
}

} // namespace
} // namespace quorvane::core::ocr
