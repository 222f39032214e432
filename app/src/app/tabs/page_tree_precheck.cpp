#include "app/src/app/tabs/page_tree_precheck.hpp"

#include "app/src/app/tabs/tab.hpp"
#include "app/src/jobs/page_tree_precheck_job.hpp"

#include <utility>

namespace quorvane::app::app::tabs {

namespace {

// The key of the tab's document as it is now.
std::optional<jobs::PageTreeVerdictKey> current_key(const Tab& tab) {
    if (!tab.document) {
        return std::nullopt;
    }
    return jobs::PageTreeVerdictKey{
        .edit_counter = tab.document->edit_counter,
        .document_serial = tab.document_serial,
        .structural_changes = tab.document->engine_document->structural_changes.load(),
    };
}

bool held_alone(const Tab& tab) {
    return tab.document && tab.document.use_count() == 1;
}

// The document is marked only when the verdict was reached on it as it is:
// a change since, a rewrite of its tree, or another installed document
// makes the verdict say nothing about it.
void mark_when_current(Tab& tab, const jobs::PageTreeVerdictKey& key) {
    if (current_key(tab) == key) {
        tab.document->page_tree_checked = true;
    }
}

} // namespace

void start_page_tree_precheck(
    Tab& tab, jobs::ThreadReaper& reaper, const jobs::JobRepaintHandle& repaint, const jobs::ThreadStarter& starter) {
    tab.pending_page_tree_verdict.reset();
    if (tab.page_tree_job) {
        reaper.adopt(std::move(tab.page_tree_job->handle.thread));
        tab.page_tree_job.reset();
    }
    const std::optional<jobs::PageTreeVerdictKey> key = current_key(tab);
    if (!key) {
        return;
    }
    tab.page_tree_job =
        jobs::launch_page_tree_job(jobs::page_tree_precheck_work(*tab.document), *key, repaint, starter);
}

void receive_page_tree_verdict(Tab& tab) {
    if (!tab.page_tree_job) {
        return;
    }
    const std::optional<std::uint8_t> answer = jobs::receive_page_tree_answer(*tab.page_tree_job);
    if (!tab.page_tree_job->handle.stop->load()) {
        return;
    }
    const jobs::PageTreeVerdictKey key = tab.page_tree_job->key;
    // The flag is raised after the answer went in: the thread has only its
    // repaint request left, so letting it go here does not wait.
    tab.page_tree_job.reset();
    if (answer != std::uint8_t{1}) {
        return;
    }
    if (held_alone(tab)) {
        mark_when_current(tab, key);
        return;
    }
    tab.pending_page_tree_verdict = key;
}

void apply_pending_page_tree_verdict(Tab& tab) {
    if (!tab.pending_page_tree_verdict || !held_alone(tab)) {
        return;
    }
    const jobs::PageTreeVerdictKey key = *std::exchange(tab.pending_page_tree_verdict, std::nullopt);
    mark_when_current(tab, key);
}

bool page_tree_precheck_running(const Tab& tab) {
    return tab.page_tree_job && jobs::page_tree_job_running(*tab.page_tree_job);
}

} // namespace quorvane::app::app::tabs
