// The tab's side of the page-tree check made when a document is installed:
// starting it, taking its answer into the document, and keeping an answer
// that arrived while another job still shared the document until the tab
// holds it alone again.
#pragma once

#include "app/src/jobs/job_thread.hpp"
#include "app/src/jobs/repaint.hpp"

namespace quorvane::app::app::tabs {

struct Tab;

// Starts the check on the tab's document as it stands (none without a
// document), keyed with its edit counter, the tab's document serial and the
// engine document's structural count; an earlier job goes to `reaper`
// unread and a pending answer is dropped.
void start_page_tree_precheck(
    Tab& tab, jobs::ThreadReaper& reaper, const jobs::JobRepaintHandle& repaint, const jobs::ThreadStarter& starter = {});

// Takes a finished job's answer: an answer 1 sets the document's
// `page_tree_checked` when it still matches the document (same installed
// document, edit counter and structural count) and the tab holds the
// document alone; while the document is shared it waits as the pending
// verdict. Answer 0, a stale key or no answer change nothing. Nothing while
// the job runs.
void receive_page_tree_verdict(Tab& tab);

// Applies the pending verdict, under the same test, once the tab holds its
// document alone; taken out of the tab either way. Nothing while shared.
void apply_pending_page_tree_verdict(Tab& tab);

// The check still runs on the tab's document (its answer not posted).
[[nodiscard]] bool page_tree_precheck_running(const Tab& tab);

} // namespace quorvane::app::app::tabs
