#include "app/src/app/open_results.hpp"

#include "app/src/app/app_state.hpp"
#include "app/src/app/tabs/tab_list.hpp"
#include "core/src/engine/page_queries.hpp"
#include "core/src/support/logging.hpp"

namespace quorvane::app::app {

namespace {

enum class Outcome { Nothing, Applied, CloseTab };

Outcome take_open_result(App& app, tabs::Tab& tab) {
    if (!tab.open_job) {
        return Outcome::Nothing;
    }
    auto result = tab.open_job->reply.try_recv();
    if (!result) {
        return Outcome::Nothing;
    }
    app.abandoned_jobs.adopt(std::move(tab.open_job->thread));
    tab.open_job.reset();
    const std::string path = tab.path.value_or("");
    if (result->has_value()) {
        tabs::install_document_in_tab(tab, std::move(**result));
        const std::uint64_t pages = core::engine::document_page_count(*tab.document);
        if (tab.page_after_open && *tab.page_after_open < pages) {
            tab.current_page = *tab.page_after_open;
            tab.anchor_page = *tab.page_after_open;
            tab.scroll_request = *tab.page_after_open;
        }
        tab.page_after_open.reset();
        add_recent_file(app.recent, path);
        core::support::logger("quorvane_app::app")
            ->info("document ouvert : {} ({} page(s))", path, pages);
        return Outcome::Applied;
    }
    core::support::logger("quorvane_app::app")
        ->error("ouverture impossible : {} : {}", path, result->error());
    tab.page_after_open.reset();
    tabs::OpenFailure failure{.path = path, .error = std::move(result->error())};
    if (tab.close_if_open_fails && !tab.document) {
        app.failed_opens.push_back(std::move(failure));
        return Outcome::CloseTab;
    }
    tab.open_failure = std::move(failure);
    return Outcome::Applied;
}

} // namespace

bool apply_open_results(App& app) {
    const std::uint8_t held = std::exchange(app.tab_switch_held, 1);
    bool changed = false;
    std::uint64_t index = 0;
    while (index < tabs::tab_count(app)) {
        const Outcome outcome = take_open_result(app, tabs::tab_at(app, index));
        if (outcome == Outcome::CloseTab) {
            app.tab_switch_held = 0;
            tabs::close_tab(app, index);
            app.tab_switch_held = 1;
            changed = true;
            continue; // the next tab now sits at this index
        }
        changed = changed || outcome == Outcome::Applied;
        ++index;
    }
    app.tab_switch_held = held;
    return changed;
}

} // namespace quorvane::app::app
