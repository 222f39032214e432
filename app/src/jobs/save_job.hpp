// The job "enregistrement": writes a tab's document to a file on its own
// thread (over the document's own file, or a copy under another name) and
// posts one outcome. The tab keeps the job; a received outcome may wait in
// the job's slot until the document is free to take the new path.
#pragma once

#include "app/src/jobs/job_thread.hpp"
#include "app/src/jobs/repaint.hpp"
#include "core/src/document/open_document.hpp"
#include "core/src/document/save.hpp"
#include "core/src/error/core_error.hpp"
#include "core/src/support/channel.hpp"

#include <chrono>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <optional>
#include <string>

namespace quorvane::app::jobs {

inline constexpr std::uint8_t save_finished = 2;

struct SaveSuccess {
    std::filesystem::path path{};
    std::optional<core::error::PdfDateTime> stamp{};
    // A ready-made text for the success toast, when the save has one.
    std::optional<std::string> toast_text{};
};

// What to run after a successful save.
enum class SaveFollowUp : std::uint8_t { None, Quit };

struct SaveOutcome {
    // save_finished, or the reason the save was suspended.
    std::uint8_t status = save_finished;
    std::expected<SaveSuccess, core::error::CoreError> result{};
    SaveFollowUp follow_up = SaveFollowUp::None;
};

struct SaveJob {
    core::support::Receiver<SaveOutcome> reply;
    std::chrono::steady_clock::time_point started{};
    // The outcome received and not applied yet.
    std::optional<SaveOutcome> slot{};
    // A copy under another name; else the document's own file.
    bool copy = false;
    std::filesystem::path target{};
    JobThread thread{};
};

// The bytes a save writes; the engine's own builder outside tests.
using SaveWriter = std::function<std::expected<core::image_edit::purge::DocumentSaveSummary, core::error::CoreError>(
    const core::image_edit::purge::DocumentSaveRequest&, const std::filesystem::path&)>;

// Starts writing `document` to `target`. The request is taken here, on the
// thread that holds the document; the writing runs on the job's thread. An
// internal fault becomes Interrupted "panique pendant l'enregistrement".
SaveJob spawn_save_job(
    const core::document::OpenDocument& document,
    std::filesystem::path target,
    bool copy,
    SaveFollowUp follow_up,
    const JobRepaintHandle& repaint,
    SaveWriter writer = {});

// The job's reply is there or has been received into its slot; a job whose
// channel closed without a reply counts as failed.
[[nodiscard]] bool save_job_replied(SaveJob& job);

} // namespace quorvane::app::jobs
