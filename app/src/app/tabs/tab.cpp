#include "app/src/app/tabs/tab.hpp"

#include <atomic>

namespace quorvane::app::app::tabs {

namespace {
std::atomic<std::uint64_t> tab_ids{1};
std::atomic<std::uint64_t> document_serials{1};
} // namespace

std::uint64_t next_tab_id() {
    return tab_ids.fetch_add(1);
}

std::uint64_t next_document_serial() {
    return document_serials.fetch_add(1);
}

std::unique_ptr<Tab> assemble_tab(OrganizeState organize, const ViewDefaults& defaults) {
    auto tab = std::make_unique<Tab>();
    tab->id = next_tab_id();
    tab->document_serial = next_document_serial();
    tab->organize = organize;
    tab->view_mode = defaults.view_mode;
    return tab;
}

std::optional<std::string> tab_match_path(const Tab& tab) {
    if (tab.document && tab.document->file_path) {
        return tab.document->file_path;
    }
    return tab.path;
}

bool tab_busy(const Tab& tab) {
    return tab.document != nullptr || tab.open_job.has_value();
}

void stop_tab_jobs(Tab& tab, jobs::ThreadReaper& reaper) {
    if (tab.open_job) {
        tab.open_job->stop->store(true);
        reaper.adopt(std::move(tab.open_job->thread));
        tab.open_job.reset();
    }
    if (tab.page_insertion_job) {
        tab.page_insertion_job->stop->store(true);
        reaper.adopt(std::move(tab.page_insertion_job->thread));
        tab.page_insertion_job.reset();
    }
    if (tab.save_job) {
        // A save cannot be stopped half-way: it ends on its own and its
        // outcome goes nowhere.
        reaper.adopt(std::move(tab.save_job->thread));
        tab.save_job.reset();
    }
    if (const auto& executor = tab.annotations.executor) {
        // The executor's thread runs detached; it ends once told to stop.
        {
            const std::lock_guard guard(executor->lock);
            executor->stop = true;
        }
        executor->wake.notify_all();
    }
    for (DocumentJob& job : tab.document_jobs) {
        if (job.stop) {
            job.stop->store(true);
        }
        reaper.adopt(std::move(job.thread));
    }
    tab.document_jobs.clear();
    if (tab.scan_check_job) {
        reaper.adopt(std::move(tab.scan_check_job->thread));
        tab.scan_check_job.reset();
    }
    for (jobs::JobThread& thread : tab.replaced_scan_checks) {
        reaper.adopt(std::move(thread));
    }
    tab.replaced_scan_checks.clear();
    // The undo state written in the background is not waited for either: a
    // tab closed right after opening a long document would otherwise stop
    // the window until it is written.
    if (tab.undo_snapshot_job) {
        reaper.adopt(std::move(tab.undo_snapshot_job->handle.thread));
        tab.undo_snapshot_job.reset();
    }
    if (tab.page_tree_job) {
        reaper.adopt(std::move(tab.page_tree_job->handle.thread));
        tab.page_tree_job.reset();
    }
}

} // namespace quorvane::app::app::tabs
