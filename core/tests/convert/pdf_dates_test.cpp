#include "core/src/convert/pdfa/pdf_dates.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string_view>

namespace quorvane::core::convert::pdfa {
namespace {

error::PdfDateTime at(std::optional<std::int16_t> offset) {
    return error::PdfDateTime{2024, 3, 15, 14, 30, 5, offset};
}

TEST(DateTexts, PdfAndXmpFormsOfEveryOffset) {
    const struct {
        std::string_view name;
        std::optional<std::int16_t> offset;
        std::string_view pdf;
        std::string_view xmp;
    } cases[] = {
        {"no_offset", std::nullopt, "D:20240315143005", "2024-03-15T14:30:05Z"},
        {"utc", 0, "D:20240315143005Z", "2024-03-15T14:30:05Z"},
        {"east", 60, "D:20240315143005+01'00'", "2024-03-15T14:30:05+01:00"},
        {"west_with_minutes", -210, "D:20240315143005-03'30'", "2024-03-15T14:30:05-03:30"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(format_pdf_date(at(c.offset)), c.pdf);
        EXPECT_EQ(format_xmp_date(at(c.offset)), c.xmp);
    }
    EXPECT_EQ(format_pdf_date(error::PdfDateTime{7, 1, 2, 3, 4, 5, 0}), "D:00070102030405Z");
}

} // namespace
} // namespace quorvane::core::convert::pdfa
