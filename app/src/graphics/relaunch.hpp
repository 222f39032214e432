// What follows a window run: a normal end, a relaunch of the program on the
// same or the next graphics back-end (the state in QUORVANE_RELANCE, the
// open documents in "relance-<pid>.txt" named by QUORVANE_RELANCE_DOCUMENTS),
// or the end of the chain with a final message naming every back-end tried
// and why it failed, shown by a fresh process (QUORVANE_MESSAGE_GRAPHIQUE).
// A chain has at most nine processes.
#pragma once

#include "app/src/graphics/watch.hpp"

#include <sys/types.h>

#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace quorvane::app::graphics {

inline constexpr std::uint32_t last_generation = 8;
inline constexpr std::size_t failure_text_limit = 400;

using Failure = std::pair<GraphicsBackend, std::string>;

// What the window run gave, as the program entry saw it.
struct WindowRun {
    bool failed = false; // the runner returned an error
    std::string error_text{};
    bool failed_before_first_frame = true;
    bool faulted = false; // an internal fault escaped the window
    std::string fault_message{};
};

enum class OutcomeKind : std::uint8_t {
    Closed,
    StartupFailure,
    Loss,
    Restart,
    EventLoopFailure,
    UnrelatedFault
};

struct GraphicsOutcome {
    OutcomeKind kind = OutcomeKind::Closed;
    std::string failure_text{};
    std::optional<RelaunchRequest> request{};
    std::optional<GraphicsBackend> adapter{};
};

// Takes the relaunch request out of the watch.
GraphicsOutcome classify_graphics_outcome(GraphicsWatch& watch, const WindowRun& run);

struct NextStep {
    enum class Kind : std::uint8_t { NormalEnd, Relaunch, EndOfChain, NoAction };
    Kind kind = Kind::NormalEnd;
    RelaunchState state{};           // the next process's, for a relaunch
    std::vector<Failure> failures{}; // for the end of the chain
};

NextStep next_graphics_step(
    const GraphicsOutcome& outcome,
    const RelaunchState& current,
    const std::vector<GraphicsBackend>& order,
    std::uint64_t now_us);

// Trimmed; beyond 400 characters the first 400 and "…".
std::string limit_failure_text(std::string_view text);

struct RelaunchDocuments {
    std::vector<RelaunchDocument> documents{};
    std::size_t active = 0;
    friend bool operator==(const RelaunchDocuments&, const RelaunchDocuments&) = default;
};

std::string format_relaunch_documents(const RelaunchDocuments& documents);
// None for a text whose first line is not "quorvane-relance-1".
std::optional<RelaunchDocuments> parse_relaunch_documents(std::string_view text);
// "relance-<pid>.txt" in the data folder, replaced atomically.
std::expected<std::filesystem::path, std::string> write_relaunch_documents(
    const std::filesystem::path& data_folder, const RelaunchDocuments& documents);
// Reads the file and removes it.
std::optional<RelaunchDocuments> read_relaunch_documents(const std::filesystem::path& path);

// Starts this executable again, not waited for: the child's pid.
std::expected<pid_t, std::string> relaunch_program(
    const RelaunchState& state,
    const std::optional<std::filesystem::path>& documents_file,
    const std::vector<std::string>& arguments);

// The final message, in the calling thread's language.
std::string final_startup_failure_message(const std::vector<Failure>& failures);
// Shows it through a message process, or here when none can start.
void show_final_startup_failure(const std::vector<Failure>& failures);

} // namespace quorvane::app::graphics
