#include "app/src/search/text_search.hpp"

#include "core/src/engine/page_queries.hpp"
#include "core/src/support/logging.hpp"
#include "core/src/support/thread.hpp"
#include "core/src/support/utf8.hpp"

#include <spdlog/spdlog.h>

#include <unicode/uchar.h>

#include <algorithm>
#include <cmath>

namespace quorvane::app::search {

namespace {

bool is_query_space(char32_t c) {
    return u_isUWhiteSpace(static_cast<UChar32>(c)) != 0;
}

void start_search_worker(TextSearch& search, const jobs::JobRepaintHandle& repaint) {
    search.worker = std::make_unique<SearchWorker>();
    search.worker->shared = std::make_shared<SearchShared>();
    search.worker->shared->repaint = repaint;
    auto thread =
        core::support::spawn_named("recherche", [shared = search.worker->shared] { search_worker_main(shared); });
    if (!thread) {
        core::support::logger("quorvane_app::search")->error("thread de recherche impossible à créer : {}", thread.error());
        return;
    }
    search.worker->thread = std::move(*thread);
}

bool needs_restart(const TextSearch& search) {
    if (!search.last_search || search.forced_rerun) {
        return true;
    }
    return search.last_search->text != search.query || search.last_search->options != search.options;
}

void start_search(TextSearch& search, const jobs::JobRepaintHandle& repaint, const jobs::DocumentHandle& document,
                  std::optional<std::uint64_t> start_page) {
    core::text::FoldedQuery folded = core::text::search_fold_text(search.query, search.options);
    const bool only_forced = search.forced_rerun && search.last_search && search.last_search->text == search.query &&
                             search.last_search->options == search.options;
    if (!only_forced) {
        search.restore_mode = 0;
        search.start_page = start_page.value_or(0);
    }
    reset_text_search(search);
    const std::uint64_t pages = document ? core::engine::document_page_count(*document) : 0;
    search.pages_done = 0;
    search.total_pages = pages;
    // Recorded for the empty cases too, so that an unchanged query is not
    // started again every frame.
    search.last_search = LastSearch{search.query, folded.folded, search.options};
    if (pages == 0 || folded.folded.empty()) {
        search.finished = true;
        return;
    }
    if (!search.worker) {
        start_search_worker(search, repaint);
    }
    SearchShared& shared = *search.worker->shared;
    SearchJob job{std::move(folded), jobs::share_document_for_background(document), search.generation,
                  search.result_budget.value_or(default_result_budget)};
    {
        const std::lock_guard lock(shared.mutex);
        shared.state.generation = search.generation;
        shared.state.batches.clear();
        shared.state.pending = std::move(job);
        shared.state.taken = false;
    }
    shared.wake.fetch_add(1, std::memory_order_acq_rel);
    shared.wake.notify_all();
}

void collect_batches(TextSearch& search) {
    if (!search.worker) {
        return;
    }
    std::vector<SearchBatch> batches;
    {
        const std::lock_guard lock(search.worker->shared->mutex);
        batches.swap(search.worker->shared->state.batches);
    }
    for (SearchBatch& batch : batches) {
        if (batch.generation != search.generation) {
            continue;
        }
        std::move(batch.results.begin(), batch.results.end(), std::back_inserter(search.results));
        search.pages_done = batch.pages_done;
        search.total_pages = batch.total_pages;
        search.finished = search.finished || batch.finished;
        search.truncated = search.truncated || batch.truncated;
    }
}

// Whether a current result is now in place (false: nothing to show yet).
bool choose_current(TextSearch& search) {
    if (search.current) {
        if (search.finished && search.results.empty()) {
            search.restore_mode = 0;
            return false;
        }
        return true;
    }
    if (search.results.empty()) {
        if (search.finished) {
            search.restore_mode = 0;
        }
        return false;
    }
    if (search.restore_mode == 1) {
        if (!search.finished) {
            return false;
        }
        search.current = std::min(search.restore_index, search.results.size() - 1);
        search.restore_mode = 0;
        return true;
    }
    const auto found = std::find_if(search.results.begin(), search.results.end(), [&](const SearchResult& r) {
        return r.page >= search.start_page;
    });
    if (found != search.results.end()) {
        search.current = static_cast<std::size_t>(found - search.results.begin());
    } else if (search.finished) {
        search.current = 0;
    } else {
        return false;
    }
    search.current_changed = true;
    return true;
}

} // namespace

SearchWorker::~SearchWorker() {
    if (shared) {
        {
            const std::lock_guard lock(shared->mutex);
            shared->state.stop = true;
            shared->state.pending.reset();
            shared->state.generation += 1; // the running job stops at its next page
        }
        shared->wake.fetch_add(1, std::memory_order_acq_rel);
        shared->wake.notify_all();
    }
    if (thread.joinable()) {
        thread.join();
    }
}

void set_search_query(TextSearch& search, const std::string& text) {
    std::string normalised;
    std::string piece;
    std::size_t pos = 0;
    const auto flush = [&] {
        if (!piece.empty()) {
            if (!normalised.empty()) {
                normalised.push_back(' ');
            }
            normalised += piece;
            piece.clear();
        }
    };
    while (pos < text.size()) {
        const std::size_t at = pos;
        const char32_t c = core::support::next_code_point(text, pos);
        if (is_query_space(c)) {
            flush();
        } else {
            piece.append(text, at, pos - at);
        }
    }
    flush();
    search.query = std::move(normalised);
    search.active = true;
}

void close_text_search(TextSearch& search) {
    // An empty query leaves the one kept from an earlier closing.
    if (!search.query.empty()) {
        search.previous_query = std::move(search.query);
    }
    search.query.clear();
    search.active = false;
    reset_text_search(search);
    search.last_search.reset();
    search.restore_mode = 0;
}

void reset_text_search(TextSearch& search) {
    search.results.clear();
    search.results.shrink_to_fit();
    search.current.reset();
    search.finished = false;
    search.truncated = false;
    search.forced_rerun = false;
    search.pages_done = 0;
    search.total_pages = 0;
    search.generation += 1;
    if (search.worker) {
        SearchShared& shared = *search.worker->shared;
        const std::lock_guard lock(shared.mutex);
        shared.state.generation = search.generation;
        shared.state.pending.reset();
        shared.state.batches.clear();
    }
}

void open_text_search(TextSearch& search) {
    if (!search.active && search.query.empty()) {
        search.query = std::exchange(search.previous_query, std::string());
    }
    search.active = true;
    search.focus_request = true;
}

void next_search_result(TextSearch& search) {
    if (search.results.empty()) {
        return;
    }
    search.current = search.current ? (*search.current + 1) % search.results.size() : 0;
    search.current_changed = true;
}

void previous_search_result(TextSearch& search) {
    if (search.results.empty()) {
        return;
    }
    const std::size_t n = search.results.size();
    search.current = search.current ? (*search.current + n - 1) % n : n - 1;
    search.current_changed = true;
}

std::optional<ScrollToResult> run_search_thread(
    TextSearch& search,
    const jobs::JobRepaintHandle& repaint,
    const jobs::DocumentHandle& document,
    std::optional<std::uint64_t> start_page) {
    if (!search.active) {
        return std::nullopt;
    }
    if (needs_restart(search)) {
        start_search(search, repaint, document, start_page);
    }
    collect_batches(search);
    if (!choose_current(search)) {
        return std::nullopt;
    }
    if (!search.current || *search.current >= search.results.size() || !search.current_changed) {
        return std::nullopt;
    }
    search.current_changed = false;
    const SearchResult& result = search.results[*search.current];
    if (result.rects.empty()) {
        return std::nullopt;
    }
    return ScrollToResult{result.page, rects_union(result.rects)};
}

std::uint64_t search_result_cost(const SearchResult& result) {
    return 72 + 16 * result.rects.size() + result.snippet.size();
}

core::text::RangeRect rects_union(const std::vector<core::text::RangeRect>& rects) {
    const float nan = std::nanf("");
    core::text::RangeRect out{nan, nan, nan, nan};
    const auto low = [](float a, float b) { return std::isnan(a) ? b : std::isnan(b) ? a : std::min(a, b); };
    const auto high = [](float a, float b) { return std::isnan(a) ? b : std::isnan(b) ? a : std::max(a, b); };
    for (const core::text::RangeRect& r : rects) {
        out[0] = low(out[0], r[0]);
        out[1] = low(out[1], r[1]);
        out[2] = high(out[2], r[2]);
        out[3] = high(out[3], r[3]);
    }
    return out;
}

} // namespace quorvane::app::search
