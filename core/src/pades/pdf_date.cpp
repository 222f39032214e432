#include "core/src/pades/pdf_date.hpp"

#include <algorithm>
#include <chrono>

namespace quorvane::core::pades {

namespace {

constexpr std::int64_t seconds_per_day = 86'400;

std::int64_t floor_div(std::int64_t a, std::int64_t b) {
    const std::int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

} // namespace

error::PdfDateTime utc_datetime_from_unix(std::int64_t seconds) {
    const std::int64_t days = floor_div(seconds, seconds_per_day);
    const std::int64_t second_of_day = seconds - days * seconds_per_day;
    // Civil date from a day number, with eras of 400 years starting on March 1.
    const std::int64_t shifted = days + 719'468;
    const std::int64_t era = floor_div(shifted, 146'097);
    const std::int64_t day_of_era = shifted - era * 146'097;
    const std::int64_t year_of_era =
        (day_of_era - day_of_era / 1460 + day_of_era / 36'524 - day_of_era / 146'096) / 365;
    const std::int64_t day_of_year =
        day_of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100);
    const std::int64_t month_index = (5 * day_of_year + 2) / 153;
    const std::int64_t day = day_of_year - (153 * month_index + 2) / 5 + 1;
    const std::int64_t month = month_index < 10 ? month_index + 3 : month_index - 9;
    const std::int64_t year = year_of_era + 400 * era + (month <= 2 ? 1 : 0);

    error::PdfDateTime out;
    out.year = static_cast<std::uint16_t>(std::clamp<std::int64_t>(year, 0, 9999));
    out.month = static_cast<std::uint8_t>(month);
    out.day = static_cast<std::uint8_t>(day);
    out.hour = static_cast<std::uint8_t>(second_of_day / 3600);
    out.minute = static_cast<std::uint8_t>((second_of_day / 60) % 60);
    out.second = static_cast<std::uint8_t>(second_of_day % 60);
    out.utc_offset_minutes = 0;
    return out;
}

error::PdfDateTime now_utc_datetime() {
    const auto since_epoch = std::chrono::system_clock::now().time_since_epoch();
    const std::int64_t seconds =
        std::chrono::duration_cast<std::chrono::seconds>(since_epoch).count();
    return utc_datetime_from_unix(std::max<std::int64_t>(seconds, 0));
}

std::int64_t pdf_datetime_to_unix(const error::PdfDateTime& date) {
    const std::int64_t y = std::int64_t{date.year} - (date.month <= 2 ? 1 : 0);
    const std::int64_t era = floor_div(y, 400);
    const std::int64_t year_of_era = y - 400 * era;
    const std::int64_t day_of_year = (153 * ((date.month + 9) % 12) + 2) / 5 + date.day - 1;
    const std::int64_t day_of_era =
        365 * year_of_era + year_of_era / 4 - year_of_era / 100 + day_of_year;
    const std::int64_t days = 146'097 * era + day_of_era - 719'468;
    return days * seconds_per_day + std::int64_t{date.hour} * 3600 +
           std::int64_t{date.minute} * 60 + date.second -
           std::int64_t{date.utc_offset_minutes.value_or(0)} * 60;
}

} // namespace quorvane::core::pades
