#include "app/src/document_area/busy_display.hpp"

#include "app/src/app/tabs/tab.hpp"

#include <algorithm>
#include <vector>

namespace quorvane::app::document_area {

using Clock = std::chrono::steady_clock;

bool work_shown_as_busy(std::span<const std::optional<Clock::time_point>> starts, Clock::time_point now) {
    return std::any_of(starts.begin(), starts.end(), [&](const std::optional<Clock::time_point>& start) {
        if (!start) {
            return false;
        }
        const auto elapsed = std::max(now - *start, Clock::duration::zero());
        return elapsed >= busy_display_delay;
    });
}

bool tab_busy_for_display(const app::tabs::Tab& tab, Clock::time_point now) {
    std::vector<std::optional<Clock::time_point>> starts;
    starts.push_back(tab.open_job ? std::optional{tab.open_job->started} : std::nullopt);
    starts.push_back(tab.save_job ? std::optional{tab.save_job->started} : std::nullopt);
    starts.push_back(tab.page_insertion_job ? std::optional{tab.page_insertion_job->started} : std::nullopt);
    for (const app::tabs::DocumentJob& job : tab.document_jobs) {
        if (!job.thread.done->load()) {
            starts.push_back(job.started);
        }
    }
    if (!tab.deferred_actions.empty()) {
        starts.push_back(tab.deferred_actions.front().queued);
    }
    return work_shown_as_busy(starts, now);
}

bool tab_busy_for_display(const app::tabs::Tab& tab) {
    return tab_busy_for_display(tab, Clock::now());
}

} // namespace quorvane::app::document_area
