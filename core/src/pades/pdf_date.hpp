// Building the program's date value from the clock or from seconds since
// 1970, and back: every date the engine writes into a file starts here.
#pragma once

#include "core/src/error/pdf_date_time.hpp"

#include <cstdint>

namespace quorvane::core::pades {

// The UTC date of `seconds` since 1970-01-01 00:00:00 UTC (negative seconds
// fall before it), proleptic Gregorian, offset present and 0; the year is
// held to 0..9999, month and day staying those of the unclamped date.
[[nodiscard]] error::PdfDateTime utc_datetime_from_unix(std::int64_t seconds);

// The clock in whole seconds (a clock before 1970 counts as 0) as a UTC date.
[[nodiscard]] error::PdfDateTime now_utc_datetime();

// Seconds since 1970 of `date`; a date without an offset counts as UTC.
[[nodiscard]] std::int64_t pdf_datetime_to_unix(const error::PdfDateTime& date);

} // namespace quorvane::core::pades
