#include "core/src/support/utc_time.hpp"

namespace quorvane::core::support {

std::tm utc_calendar(std::time_t seconds) {
    const std::time_t clamped = seconds < 0 ? 0 : seconds;
    std::tm utc{};
    gmtime_r(&clamped, &utc);
    return utc;
}

std::tm utc_calendar(std::chrono::system_clock::time_point time) {
    const auto seconds = std::chrono::floor<std::chrono::seconds>(time.time_since_epoch()).count();
    return utc_calendar(static_cast<std::time_t>(seconds));
}

} // namespace quorvane::core::support
