#include "core/src/convert/pdfa/pdf_dates.hpp"

#include <fmt/format.h>

#include <cstdlib>

namespace quorvane::core::convert::pdfa {

namespace {

struct OffsetParts {
    char sign = '+';
    int hours = 0;
    int minutes = 0;
};

OffsetParts offset_parts(std::int16_t offset_minutes) {
    const int magnitude = std::abs(int{offset_minutes});
    return OffsetParts{offset_minutes < 0 ? '-' : '+', magnitude / 60, magnitude % 60};
}

} // namespace

std::string format_pdf_date(const error::PdfDateTime& date) {
    std::string out = fmt::format(
        "D:{:04}{:02}{:02}{:02}{:02}{:02}",
        date.year,
        date.month,
        date.day,
        date.hour,
        date.minute,
        date.second);
    if (!date.utc_offset_minutes) {
        return out;
    }
    if (*date.utc_offset_minutes == 0) {
        return out + "Z";
    }
    const OffsetParts parts = offset_parts(*date.utc_offset_minutes);
    return out + fmt::format("{}{:02}'{:02}'", parts.sign, parts.hours, parts.minutes);
}

std::string format_xmp_date(const error::PdfDateTime& date) {
    std::string out = fmt::format(
        "{:04}-{:02}-{:02}T{:02}:{:02}:{:02}",
        date.year,
        date.month,
        date.day,
        date.hour,
        date.minute,
        date.second);
    if (!date.utc_offset_minutes || *date.utc_offset_minutes == 0) {
        return out + "Z";
    }
    const OffsetParts parts = offset_parts(*date.utc_offset_minutes);
    return out + fmt::format("{}{:02}:{:02}", parts.sign, parts.hours, parts.minutes);
}

} // namespace quorvane::core::convert::pdfa
