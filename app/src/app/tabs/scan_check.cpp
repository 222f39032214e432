#include "app/src/app/tabs/scan_check.hpp"

#include "app/src/app/app_state.hpp"
#include "app/src/i18n/translate.hpp"
#include "app/src/jobs/scan_check_job.hpp"
#include "core/src/engine/page_queries.hpp"

#include <algorithm>
#include <filesystem>

namespace quorvane::app::app::tabs {

namespace {

// A replaced check runs to its end; its thread is kept to be joined then.
void set_aside(Tab& tab) {
    if (!tab.scan_check_job) {
        return;
    }
    tab.replaced_scan_checks.push_back(std::move(tab.scan_check_job->thread));
    tab.scan_check_job.reset();
    std::erase_if(tab.replaced_scan_checks, [](jobs::JobThread& job) {
        if (!job.done->load()) {
            return false;
        }
        if (job.thread.joinable()) {
            job.thread.join();
        }
        return true;
    });
}

bool banner_hidden_for(const App& app, const std::optional<std::string>& path) {
    if (!path) {
        return false;
    }
    const std::filesystem::path document_path(*path);
    return std::any_of(app.recent.scan_banner_hidden.begin(), app.recent.scan_banner_hidden.end(),
                       [&](const std::string& hidden) { return std::filesystem::path(hidden) == document_path; });
}

constexpr std::uint64_t restart_page_limit = 100;

} // namespace

void spawn_scan_check_job(
    const jobs::JobRepaintHandle& repaint, Tab& tab, bool request_banner, const jobs::ThreadStarter& starter) {
    set_aside(tab);
    if (!tab.document) {
        return;
    }
    tab.scan_banner_requested |= request_banner;
    tab.scan_check_job = jobs::spawn_scan_check_thread(
        tab.document, static_cast<std::uint8_t>(i18n::thread_language()), repaint, starter);
}

void apply_scan_check_answer(Tab& tab, const App& app, std::vector<std::uint64_t> pages) {
    set_aside(tab);
    const bool requested = std::exchange(tab.scan_banner_requested, false);
    if (!pages.empty()) {
        if (requested && !tab.scan_banner_closed &&
            !banner_hidden_for(app, tab.document ? tab.document->file_path : std::nullopt)) {
            tab.scan_banner_visible = true;
        }
        tab.scanned_pages_copy = pages;
    } else {
        tab.scan_banner_visible = false;
        tab.scanned_pages_copy.clear();
    }
    tab.scanned_pages = std::move(pages);
}

bool take_scan_check_answer(Tab& tab, const App& app) {
    if (!tab.scan_check_job) {
        return false;
    }
    auto pages = tab.scan_check_job->receiver.try_recv();
    if (!pages) {
        return false;
    }
    apply_scan_check_answer(tab, app, std::move(*pages));
    return true;
}

void poll_scan_check(App& app) {
    (void)take_scan_check_answer(*app.active_tab, app);
}

void restart_scan_check_after_change(App& app) {
    Tab& tab = *app.active_tab;
    if (!tab.document) {
        return;
    }
    const bool scans_known = tab.scanned_pages && !tab.scanned_pages->empty();
    const bool checked_or_checking = tab.scanned_pages.has_value() || tab.scan_check_job.has_value();
    if (scans_known ||
        (checked_or_checking && core::engine::document_page_count(*tab.document) <= restart_page_limit)) {
        spawn_scan_check_job(app.repaint_handle, tab, false);
    }
}

} // namespace quorvane::app::app::tabs
