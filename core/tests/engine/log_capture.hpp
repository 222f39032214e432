// Collects what one log target writes while a test runs, so a test can check
// the exact French log lines.
#pragma once

#include "core/src/support/logging.hpp"

#include <spdlog/sinks/ringbuffer_sink.h>

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace quorvane::testing {

class LogCapture {
public:
    explicit LogCapture(std::string_view target)
        : logger_(core::support::logger(target))
        , sink_(std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(256))
        , old_level_(logger_->level()) {
        sink_->set_pattern("%l %v");
        logger_->sinks().push_back(sink_);
        logger_->set_level(spdlog::level::trace);
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
    ~LogCapture() {
        auto& sinks = logger_->sinks();
        sinks.erase(std::remove(sinks.begin(), sinks.end(), sink_), sinks.end());
        logger_->set_level(old_level_);
    }

    // Each line as "<level> <message>", e.g. "warning PDFium encore occupé à la sortie".
    [[nodiscard]] std::vector<std::string> lines() const { return sink_->last_formatted(); }

    [[nodiscard]] bool contains(std::string_view line) const {
        const auto all = lines();
        return std::any_of(all.begin(), all.end(), [&](const std::string& l) {
            return std::string_view(l).substr(0, l.find_last_not_of("\r\n") + 1) == line;
        });
    }

private:
    std::shared_ptr<spdlog::logger> logger_;
    std::shared_ptr<spdlog::sinks::ringbuffer_sink_mt> sink_;
    spdlog::level::level_enum old_level_;
};

} // namespace quorvane::testing
