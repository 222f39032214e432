// Logging: one spdlog logger per target (the module path, such as
// "quorvane_core::engine"), all writing to standard error, with levels taken
// from SPDLOG_LEVEL ("info,quorvane_core::engine=debug").
#pragma once

#include <spdlog/spdlog.h>

#include <memory>
#include <string>
#include <string_view>

namespace quorvane::core::support {

// Reads SPDLOG_LEVEL once and applies it to every logger, present and future.
// Safe to call more than once.
void init_logging();

// The logger of `target`, made on first use with the shared sinks and the
// level SPDLOG_LEVEL gives that target.
std::shared_ptr<spdlog::logger> logger(std::string_view target);

// Applies log levels written in SPDLOG_LEVEL's syntax ("warn",
// "info,quorvane_core::engine=debug"); unknown level words are ignored.
void apply_log_levels(std::string_view levels);

} // namespace quorvane::core::support
