// Whether a tab's work has lasted long enough to be shown (a busy strip, the
// opening screen): brief work stays invisible, so quick operations do not
// flash anything.
#pragma once

#include <chrono>
#include <optional>
#include <span>

namespace quorvane::app::app::tabs {
struct Tab;
}

namespace quorvane::app::document_area {

// How long work runs before it is shown.
inline constexpr std::chrono::nanoseconds busy_display_delay{300'000'000};

// True when one of `starts` began at least 0.3 s before `now`; a start in
// the future counts as just begun.
[[nodiscard]] bool work_shown_as_busy(
    std::span<const std::optional<std::chrono::steady_clock::time_point>> starts,
    std::chrono::steady_clock::time_point now);

// The start instants of the tab's running work: its open job, its save job,
// its page insertion, its other document jobs and the oldest of its queued
// deferred actions.
[[nodiscard]] bool tab_busy_for_display(const app::tabs::Tab& tab, std::chrono::steady_clock::time_point now);
[[nodiscard]] bool tab_busy_for_display(const app::tabs::Tab& tab);

} // namespace quorvane::app::document_area
