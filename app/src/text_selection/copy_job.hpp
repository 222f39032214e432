// Copying a selection that spans many pages: the pages are read on a
// background thread "text-copy" through the document's page-text cache, with
// progress and a stop flag, while the window goes on.
#pragma once

#include "app/src/jobs/background_document.hpp"
#include "app/src/text_selection/selection_state.hpp"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

namespace quorvane::app::text_selection {

// The text of the selection from `first_page` to `last_page`, pages joined by
// line feeds; none when stopped. A page that cannot be read is logged and
// skipped. `progress` advances by one for every page, read or not.
[[nodiscard]] std::optional<std::string> copy_selection_text_job(
    std::uint64_t first_page,
    std::uint64_t last_page,
    TextPosition anchor,
    TextPosition focus,
    std::chrono::nanoseconds pause,
    const std::atomic<bool>& stop,
    std::atomic<std::uint64_t>& progress,
    const core::document::OpenDocument& document);

enum class CopyStart : std::uint8_t { Started, NothingSelected, Forbidden };

// Starts the copy of the state's text selection on its own thread and keeps
// it in `copy_job`. Refused when the document forbids copying.
// Reduced; left out:
// - the refusal toast and the "copied", "stopped" and "nothing selected"
//   toasts (the caller gets the outcome; a refusal is logged);
// - the job list of the frame helpers (the job lives in the selection state).
CopyStart spawn_text_copy_job(TextSelectionState& state, const jobs::DocumentHandle& document);

// The finished copy: the text, or none inside when it was stopped; none
// while it runs. The job is forgotten once its result is taken.
[[nodiscard]] CopyResult take_copy_result(TextSelectionState& state);

} // namespace quorvane::app::text_selection
