// The cause shown to the user for a failed update check or download (a
// message id), and the status code found in a server's error reply.
#pragma once

#include "core/src/update/update_error.hpp"

#include <cstdint>
#include <optional>
#include <string_view>

namespace quorvane::app::app::updates {

// The first run of exactly three ASCII digits whose value is 100 to 599.
std::optional<std::uint16_t> reply_status_code(std::string_view text);

// The message id of the cause; `while_checking` tells a check from a download.
std::string_view update_error_cause(const core::update::UpdateError& error, bool while_checking);

} // namespace quorvane::app::app::updates
