#include "core/src/convert/pdfa/pdf_dates.hpp"

#include <fmt/format.h>

#include <cstdlib>
#include <string_view>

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

// The year in four digits and the other fields in two, with `date_separator`
// between year, month and day, `middle` before the hour and
// `time_separator` between hour, minute and second.
std::string calendar_fields(
    const error::PdfDateTime& d,
    std::string_view date_separator,
    std::string_view middle,
    std::string_view time_separator) {
    return fmt::format(
        "{:04}{}{:02}{}{:02}{}{:02}{}{:02}{}{:02}",
        d.year,
        date_separator,
        d.month,
        date_separator,
        d.day,
        middle,
        d.hour,
        time_separator,
        d.minute,
        time_separator,
        d.second);
}

} // namespace

std::string format_pdf_date(const error::PdfDateTime& date) {
    std::string out = "D:" + calendar_fields(date, "", "", "");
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
    std::string out = calendar_fields(date, "-", "T", ":");
    if (!date.utc_offset_minutes || *date.utc_offset_minutes == 0) {
        return out + "Z";
    }
    const OffsetParts parts = offset_parts(*date.utc_offset_minutes);
    return out + fmt::format("{}{:02}:{:02}", parts.sign, parts.hours, parts.minutes);
}

} // namespace quorvane::core::convert::pdfa
