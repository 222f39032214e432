// The tab's scanned-page check: starting it on the tab's document, and
// storing its answer (the pages found, the banner that names them).
#pragma once

#include "app/src/jobs/job_thread.hpp"
#include "app/src/jobs/repaint.hpp"

#include <cstdint>
#include <vector>

namespace quorvane::app::app {
struct App;
}

namespace quorvane::app::app::tabs {

struct Tab;

// Replaces the tab's running check, if any, by a new one on the tab's
// document (none without a document). `request_banner` lets the answer show
// the banner; a start without it keeps an earlier request.
void spawn_scan_check_job(
    const jobs::JobRepaintHandle& repaint, Tab& tab, bool request_banner, const jobs::ThreadStarter& starter = {});

// Stores an answer in the tab: the pages, and the banner shown (when asked
// for, not closed in this tab, and the document's path is not among those
// the user hid it for) or hidden (no page).
void apply_scan_check_answer(Tab& tab, const App& app, std::vector<std::uint64_t> pages);

// Applies the tab's answer when it has arrived; true when it did.
bool take_scan_check_answer(Tab& tab, const App& app);

// The frame's side: applies the active tab's answer once it has arrived.
void poll_scan_check(App& app);

// After a change of the tab's pages: the check starts again (without the
// banner) when scans are known to be there, or when the document has at most
// 100 pages and a check has answered or is running.
void restart_scan_check_after_change(App& app);

} // namespace quorvane::app::app::tabs
