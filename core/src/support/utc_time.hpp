// Wall-clock times as UTC calendar fields, for the texts that name a date
// (format them with fmt/chrono.h: "{:%Y-%m-%d %H:%M:%S}").
#pragma once

#include <chrono>
#include <ctime>

namespace quorvane::core::support {

// A time before 1970 counts as 1970-01-01 00:00:00.
std::tm utc_calendar(std::time_t seconds);
std::tm utc_calendar(std::chrono::system_clock::time_point time);

} // namespace quorvane::core::support
