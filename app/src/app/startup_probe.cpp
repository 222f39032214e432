#include "app/src/app/startup_probe.hpp"

#include "app/src/i18n/unicode_text.hpp"
#include "core/src/support/logging.hpp"

#include <fmt/format.h>

#include <cstdio>
#include <memory>

namespace quorvane::app::app {

std::optional<ProbeMode> probe_mode(const std::optional<std::string>& variable) {
    if (!variable || variable->empty() || *variable == "0" || !i18n::is_valid_utf8(*variable)) {
        return std::nullopt;
    }
    return *variable == "document" ? ProbeMode::DocumentShown : ProbeMode::FirstFrame;
}

std::atomic<bool>& document_shown_flag() {
    static std::atomic<bool> shown{false};
    return shown;
}

std::string
probe_line(ProbeMode mode, std::chrono::nanoseconds elapsed, std::string_view backend_word) {
    const double ms = elapsed.count() < 0 ? 0.0 : static_cast<double>(elapsed.count()) / 1e6;
    return fmt::format(
        "QUORVANE_STARTUP_PROBE: {} après {:.1f} ms (moteur {})",
        mode == ProbeMode::FirstFrame ? "première image" : "document affiché",
        ms,
        backend_word);
}

void register_startup_probe(
    ui::Context& ctx,
    ProbeMode mode,
    std::chrono::steady_clock::time_point reference,
    std::string backend_word) {
    auto fired = std::make_shared<std::atomic<bool>>(false);
    ctx.on_end_pass("mesure du lancement", [=](ui::Context& c) {
        if (mode == ProbeMode::DocumentShown && !document_shown_flag().load()) {
            return;
        }
        if (fired->exchange(true)) {
            return;
        }
        const auto elapsed = std::chrono::steady_clock::now() - reference;
        std::fprintf(stderr, "%s\n", probe_line(mode, elapsed, backend_word).c_str());
        std::fflush(stderr);
        c.send_viewport_cmd(ui::ViewportCommand::close());
    });
}

void register_first_frame_record(
    ui::Context& ctx, std::chrono::steady_clock::time_point start_instant) {
    auto done = std::make_shared<std::atomic<bool>>(false);
    ctx.on_end_pass("journal : première image", [=](ui::Context&) {
        if (done->exchange(true)) {
            return;
        }
        auto log = core::support::logger("quorvane_app::diagnostics");
        if (!log->should_log(spdlog::level::info)) {
            return;
        }
        const auto elapsed = std::chrono::steady_clock::now() - start_instant;
        const auto ms = std::max<std::int64_t>(
            0, std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
        log->info("fenêtre ouverte : première image après {} ms", ms);
    });
}

void log_startup_step(std::chrono::steady_clock::time_point start_instant, std::string_view step) {
    auto log = core::support::logger("quorvane_app::startup");
    if (log->should_log(spdlog::level::debug)) {
        log->debug(
            "démarrage : {} à {:.1f} ms",
            step,
            std::chrono::duration<double, std::milli>(
                std::chrono::steady_clock::now() - start_instant)
                .count());
    }
}

} // namespace quorvane::app::app
