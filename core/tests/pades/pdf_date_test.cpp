#include "core/src/pades/pdf_date.hpp"

#include <gtest/gtest.h>

#include <string_view>

namespace quorvane::core::pades {
namespace {

error::PdfDateTime utc(int year, int month, int day, int hour, int minute, int second) {
    return error::PdfDateTime{
        static_cast<std::uint16_t>(year),
        static_cast<std::uint8_t>(month),
        static_cast<std::uint8_t>(day),
        static_cast<std::uint8_t>(hour),
        static_cast<std::uint8_t>(minute),
        static_cast<std::uint8_t>(second),
        0};
}

TEST(UtcDatetimeFromUnix, CalendarEdges) {
    const struct {
        std::string_view name;
        std::int64_t seconds;
        error::PdfDateTime expected;
    } cases[] = {
        {"epoch", 0, utc(1970, 1, 1, 0, 0, 0)},
        {"second_before_epoch", -1, utc(1969, 12, 31, 23, 59, 59)},
        {"leap_day_of_a_400_year", 951'782'400, utc(2000, 2, 29, 0, 0, 0)},
        {"first_second_of_10000_is_held_to_9999", 253'402'300'800, utc(9999, 1, 1, 0, 0, 0)},
        {"last_second_of_year_minus_1_is_held_to_0", -62'167'219'201, utc(0, 12, 31, 23, 59, 59)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(utc_datetime_from_unix(c.seconds), c.expected);
    }
}

TEST(PdfDatetimeToUnix, InvertsTheConversionAndReadsTheOffset) {
    for (const std::int64_t seconds :
         {std::int64_t{0},
          std::int64_t{-1},
          std::int64_t{951'782'400},
          std::int64_t{1'700'000'000},
          std::int64_t{-62'167'219'200},
          std::int64_t{253'402'300'799}}) {
        SCOPED_TRACE(seconds);
        EXPECT_EQ(pdf_datetime_to_unix(utc_datetime_from_unix(seconds)), seconds);
    }
    error::PdfDateTime no_offset = utc(2024, 1, 1, 0, 0, 0);
    no_offset.utc_offset_minutes.reset();
    EXPECT_EQ(pdf_datetime_to_unix(no_offset), pdf_datetime_to_unix(utc(2024, 1, 1, 0, 0, 0)));
    error::PdfDateTime plus_one_hour = utc(2024, 1, 1, 0, 0, 0);
    plus_one_hour.utc_offset_minutes = 60;
    EXPECT_EQ(pdf_datetime_to_unix(plus_one_hour), pdf_datetime_to_unix(no_offset) - 3600);
}

TEST(NowUtcDatetime, IsTodayInUtc) {
    const error::PdfDateTime now = now_utc_datetime();
    EXPECT_EQ(now.utc_offset_minutes, std::optional<std::int16_t>(0));
    const auto clock = std::chrono::duration_cast<std::chrono::seconds>(
                           std::chrono::system_clock::now().time_since_epoch())
                           .count();
    EXPECT_NEAR(static_cast<double>(pdf_datetime_to_unix(now)), static_cast<double>(clock), 5.0);
}

} // namespace
} // namespace quorvane::core::pades
