// The program's one calendar date-and-time value: the wall-clock fields at
// an optional UTC offset. The operations that build it from the clock and the
// text forms used in PDF files live with the signing code; this header only
// holds the value so that every module can carry it.
#pragma once

#include <cstdint>
#include <optional>

namespace quorvane::core::error {

struct PdfDateTime {
    std::uint16_t year = 1970; // 0 to 9999, proleptic Gregorian
    std::uint8_t month = 1;    // 1 to 12
    std::uint8_t day = 1;      // 1 to 31
    std::uint8_t hour = 0;     // 0 to 23
    std::uint8_t minute = 0;   // 0 to 59
    std::uint8_t second = 0;   // 0 to 59
    // Local time minus UTC in minutes (0 is UTC); absent when the source
    // named no zone.
    std::optional<std::int16_t> utc_offset_minutes{};

    friend bool operator==(const PdfDateTime&, const PdfDateTime&) = default;
};

} // namespace quorvane::core::error
