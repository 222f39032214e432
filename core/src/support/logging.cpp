#include "core/src/support/logging.hpp"

#include "core/src/support/thread.hpp"

#include <spdlog/cfg/helpers.h>
#include <spdlog/pattern_formatter.h>
#include <spdlog/sinks/stdout_color_sinks.h>

#include <cstdlib>
#include <mutex>

namespace quorvane::core::support {

namespace {

std::once_flag init_once;

// %N in the pattern: the full name the thread was started under.
class ThreadNameFlag final : public spdlog::custom_flag_formatter {
public:
    void format(const spdlog::details::log_msg&, const std::tm&, spdlog::memory_buf_t& dest) override {
        const std::string& name = current_thread_name();
        dest.append(name.data(), name.data() + name.size());
    }
    [[nodiscard]] std::unique_ptr<custom_flag_formatter> clone() const override {
        return std::make_unique<ThreadNameFlag>();
    }
};

} // namespace

void apply_log_levels(std::string_view levels) {
    spdlog::cfg::helpers::load_levels(std::string(levels));
}

void init_logging() {
    std::call_once(init_once, [] {
        auto formatter = std::make_unique<spdlog::pattern_formatter>();
        formatter->add_flag<ThreadNameFlag>('N').set_pattern("%Y-%m-%dT%H:%M:%S.%e %^%l%$ %n [%N] %v");
        spdlog::set_formatter(std::move(formatter));
        if (const char* levels = std::getenv("SPDLOG_LEVEL")) {
            apply_log_levels(levels);
        }
    });
}

std::shared_ptr<spdlog::logger> logger(std::string_view target) {
    init_logging();
    const std::string name(target);
    if (auto existing = spdlog::get(name)) {
        return existing;
    }
    // Registration applies the levels loaded from SPDLOG_LEVEL to the new logger.
    auto made = std::make_shared<spdlog::logger>(
        name, spdlog::default_logger()->sinks().begin(), spdlog::default_logger()->sinks().end());
    try {
        spdlog::initialize_logger(made);
    } catch (const spdlog::spdlog_ex&) {
        // Another thread registered the same target first.
        if (auto existing = spdlog::get(name)) {
            return existing;
        }
    }
    return made;
}

} // namespace quorvane::core::support
