// Logging: one spdlog logger per target (the module path, such as
// "quorvane_core::engine"), all writing through one process-wide session
// sink. The sink makes two independent decisions per record: standard error,
// by the directives of SPDLOG_LEVEL (error only when unset), coloured as
// QUORVANE_LOG_STYLE says ("always", "never", else the terminal decides);
// and the session journal, whatever the variable says, for the program's own
// targets from information up and for the libraries' from warnings up.
// Until init_logging has run every record is dropped.
#pragma once

#include "core/src/support/log_filter.hpp"

#include <spdlog/spdlog.h>

#include <memory>
#include <string>
#include <string_view>

namespace quorvane::core::support {

// Receives each journal line ("INFO quorvane : lancement de …") on the
// logging thread; must not block on the disk.
using JournalLineWriter = void (*)(std::string line);

struct LoggingSetup {
    bool journal_enabled = false;
    JournalLineWriter journal_writer = nullptr;
    // The variables' texts; none when unset.
    std::optional<std::string> filter_text{};
    std::optional<std::string> style_text{};
};

// Reads SPDLOG_LEVEL and QUORVANE_LOG_STYLE into a setup.
LoggingSetup logging_setup_from_environment(bool journal_enabled, JournalLineWriter writer);

// Installs the session logger once: true when this call installed it; a later
// call changes nothing and returns false. Raises every logger's level to the
// greater of information and the highest directive, so information records
// are always made (the journal wants them) and debug ones only on request.
bool init_logging(const LoggingSetup& setup);

// The logger of `target`, made on first use with the session sink.
std::shared_ptr<spdlog::logger> logger(std::string_view target);

// Whether a record of `level` from `target` reaches a sink at all.
bool log_enabled(LogLevel level, std::string_view target);

} // namespace quorvane::core::support
