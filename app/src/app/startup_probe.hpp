// How long the program takes to start. With QUORVANE_STARTUP_PROBE set, one
// line goes to standard error at the first frame ("première image") or at
// the first frame after a document was shown ("document affiché"), and the
// window then closes through its normal close path. Independently, every
// start logs "fenêtre ouverte : première image après {} ms" once.
#pragma once

#include "app/src/ui/context.hpp"

#include <atomic>
#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace quorvane::app::app {

enum class ProbeMode : unsigned char { FirstFrame, DocumentShown };

// The probe the variable's value asks for: none when absent, not UTF-8,
// empty or "0"; DocumentShown for "document"; FirstFrame otherwise.
std::optional<ProbeMode> probe_mode(const std::optional<std::string>& variable);

// Raised each time a document has been placed in the window.
std::atomic<bool>& document_shown_flag();

// The probe line for `elapsed` ("QUORVANE_STARTUP_PROBE: première image après 812.4 ms (moteur
// gl)").
std::string
probe_line(ProbeMode mode, std::chrono::nanoseconds elapsed, std::string_view backend_word);

// Registers the end-of-pass callback "mesure du lancement".
void register_startup_probe(
    ui::Context& ctx,
    ProbeMode mode,
    std::chrono::steady_clock::time_point reference,
    std::string backend_word);

// Registers the end-of-pass callback "journal : première image".
void register_first_frame_record(
    ui::Context& ctx, std::chrono::steady_clock::time_point start_instant);

// A debug record of how far start-up has come, in milliseconds since the
// program's first instruction (SPDLOG_LEVEL=quorvane_app::startup=debug).
void log_startup_step(std::chrono::steady_clock::time_point start_instant, std::string_view step);

} // namespace quorvane::app::app
