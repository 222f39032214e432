#include "app/src/search/text_search.hpp"

#include "core/src/engine/page_queries.hpp"
#include "core/src/support/logging.hpp"
#include "core/src/text/cached_page_text.hpp"

#include <spdlog/spdlog.h>

#include <chrono>

namespace quorvane::app::search {

namespace {

constexpr std::string_view search_log_target = "quorvane_app::search";
constexpr auto post_interval = std::chrono::milliseconds(30);

// Waits for a job; none when the thread is to stop.
std::optional<SearchJob> wait_for_job(SearchShared& shared) {
    for (;;) {
        const std::uint32_t seen = shared.wake.load(std::memory_order_acquire);
        {
            const std::lock_guard lock(shared.mutex);
            if (shared.state.stop) {
                return std::nullopt;
            }
            if (shared.state.pending) {
                std::optional<SearchJob> job = std::move(shared.state.pending);
                shared.state.pending.reset();
                shared.state.taken = true;
                return job;
            }
        }
        shared.wake.wait(seen, std::memory_order_acquire);
    }
}

bool still_current(SearchShared& shared, std::uint64_t generation) {
    const std::lock_guard lock(shared.mutex);
    return !shared.state.stop && shared.state.generation == generation;
}

// Posts a batch when the job is still the one to serve; false otherwise.
bool post(SearchShared& shared, SearchBatch batch) {
    {
        const std::lock_guard lock(shared.mutex);
        if (shared.state.stop || shared.state.generation != batch.generation) {
            return false;
        }
        shared.state.batches.push_back(std::move(batch));
    }
    jobs::request_repaint_from_job(shared.repaint);
    return true;
}

struct RunningSearch {
    SearchBatch batch{};
    std::uint64_t spent = 0;
    std::chrono::steady_clock::time_point last_post{};
};

// Adds the page's results within the budget; false when the budget ran out.
bool search_page(const SearchJob& job, const core::text::PageText& text, std::uint64_t page, RunningSearch& run) {
    for (const core::text::CharRange& range : core::text::find_text_matches_in_page(text, job.query)) {
        core::text::Snippet snippet = core::text::search_snippet(text, range);
        SearchResult result{core::text::page_text_range_rects(text, range.start, range.end), std::move(snippet.text),
                            page, snippet.highlight_start, snippet.highlight_end};
        const std::uint64_t cost = search_result_cost(result);
        if (run.spent + cost > job.budget) {
            return false;
        }
        run.spent += cost;
        run.batch.results.push_back(std::move(result));
    }
    return true;
}

void run_job(SearchShared& shared, const SearchJob& job) {
    RunningSearch run;
    run.batch.generation = job.generation;
    run.last_post = std::chrono::steady_clock::now();
    const std::uint64_t pages = core::engine::document_page_count(*job.document);
    run.batch.total_pages = pages;
    const auto send = [&](bool finished, bool truncated) {
        SearchBatch out = std::move(run.batch);
        out.finished = finished;
        out.truncated = truncated;
        run.batch = SearchBatch{{}, job.generation, out.pages_done, pages, false, false};
        run.last_post = std::chrono::steady_clock::now();
        return post(shared, std::move(out));
    };
    for (std::uint64_t page = 0; page < pages; ++page) {
        if (!still_current(shared, job.generation)) {
            return;
        }
        // Records that the page view or an earlier reader kept are read from
        // the document's page-text cache; the others are built for this walk
        // and let go, so that a search of a long document keeps no copy of
        // its whole text (which costs a page fault per 4 KiB the first time).
        auto record = core::text::page_text_passing_through(*job.document, page);
        if (!record) {
            core::support::logger(search_log_target)
                ->warn("recherche impossible dans la page {} : {}", page + 1, core::error::to_string(record.error()));
        } else if (!search_page(job, (*record)->text, page, run)) {
            run.batch.pages_done = page + 1;
            send(true, true);
            return;
        }
        run.batch.pages_done = page + 1;
        if (page + 1 < pages && std::chrono::steady_clock::now() - run.last_post >= post_interval) {
            if (!send(false, false)) {
                return;
            }
        }
    }
    send(true, false);
}

} // namespace

void search_worker_main(const std::shared_ptr<SearchShared>& shared) {
    while (std::optional<SearchJob> job = wait_for_job(*shared)) {
        try {
            run_job(*shared, *job);
        } catch (...) {
            core::support::logger(search_log_target)->error("panique pendant la recherche");
        }
    }
}

} // namespace quorvane::app::search
