// Runs the frame's steps for finished open jobs, scanned-page checks and
// page-tree checks until no tab opens or checks anything (a check holds the
// document it reads).
#pragma once

#include "app/src/app/app_state.hpp"
#include "app/src/app/open_results.hpp"
#include "app/src/app/tabs/page_tree_precheck.hpp"
#include "app/src/app/tabs/scan_check.hpp"
#include "app/src/app/tabs/tab_list.hpp"

#include <chrono>
#include <thread>

namespace quorvane::testing {

// False when jobs were still running after `limit`.
inline bool settle_open_jobs(
    app::app::App& app, std::chrono::milliseconds limit = std::chrono::seconds(30)) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        app::app::apply_open_results(app);
        bool running = false;
        for (std::uint64_t i = 0; i < app::app::tabs::tab_count(app); ++i) {
            app::app::tabs::Tab& tab = app::app::tabs::tab_at(app, i);
            (void)app::app::tabs::take_scan_check_answer(tab, app);
            app::app::tabs::receive_page_tree_verdict(tab);
            running = running || tab.open_job.has_value() || tab.scan_check_job.has_value() ||
                      tab.page_tree_job.has_value();
        }
        if (!running) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

// Settles as above, then forgets the scanned-page answers so that later
// changes start no new check: a check holds the document, and every change
// of a test that tries the change machinery itself would wait for it.
inline bool settle_open_jobs_without_rescans(
    app::app::App& app, std::chrono::milliseconds limit = std::chrono::seconds(30)) {
    if (!settle_open_jobs(app, limit)) {
        return false;
    }
    for (std::uint64_t i = 0; i < app::app::tabs::tab_count(app); ++i) {
        app::app::tabs::tab_at(app, i).scanned_pages.reset();
    }
    return true;
}

} // namespace quorvane::testing
