// The text search of a tab's document. The interface thread owns the
// search's state and calls run_search_thread once per frame; the matching
// runs on the tab's thread "recherche", which walks the pages and posts its
// results in batches. A changed query or option starts a new generation;
// whatever belongs to an older one is dropped on both sides.
#pragma once

#include "app/src/jobs/background_document.hpp"
#include "app/src/jobs/repaint.hpp"
#include "core/src/text/search_text.hpp"
#include "core/src/text/text_range.hpp"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace quorvane::app::search {

inline constexpr std::uint64_t default_result_budget = 67'108'864;

struct SearchResult {
    std::vector<core::text::RangeRect> rects{}; // page points from the top-left corner, one per line
    std::string snippet{};
    std::uint64_t page = 0;
    std::uint64_t highlight_start = 0; // bytes within the snippet
    std::uint64_t highlight_end = 0;
};

struct SearchJob {
    core::text::FoldedQuery query{};
    jobs::DocumentHandle document{};
    std::uint64_t generation = 0;
    std::uint64_t budget = default_result_budget;
};

struct SearchBatch {
    std::vector<SearchResult> results{};
    std::uint64_t generation = 0;
    std::uint64_t pages_done = 0;
    std::uint64_t total_pages = 0;
    bool finished = false;
    bool truncated = false;
};

struct SearchSharedState {
    std::vector<SearchBatch> batches{};
    std::optional<SearchJob> pending{};
    std::uint64_t generation = 0;
    bool taken = false;
    bool stop = false;
};

struct SearchShared {
    jobs::JobRepaintHandle repaint{};
    std::mutex mutex{};
    SearchSharedState state{};
    // Raised by every new job and by the stop request; the thread waits on it.
    std::atomic<std::uint32_t> wake{0};
};

// Owns the thread: dropping it stops the thread and waits until it leaves
// (at its next look at the generation, between two pages).
struct SearchWorker {
    std::shared_ptr<SearchShared> shared{};
    std::jthread thread{};
    SearchWorker() = default;
    SearchWorker(const SearchWorker&) = delete;
    SearchWorker& operator=(const SearchWorker&) = delete;
    ~SearchWorker();
};

struct LastSearch {
    std::string text{};
    std::u32string folded{};
    core::text::SearchOptions options{};
};

struct TextSearch {
    std::optional<std::uint64_t> result_budget{};
    std::optional<std::size_t> current{};
    std::uint32_t restore_mode = 0;
    std::size_t restore_index = 0;
    std::string query{};
    std::string previous_query{};
    std::vector<SearchResult> results{};
    std::optional<LastSearch> last_search{};
    std::uint64_t pages_done = 0;
    std::uint64_t total_pages = 0;
    std::uint64_t start_page = 0;
    std::unique_ptr<SearchWorker> worker{};
    std::uint64_t generation = 0;
    bool active = false;
    core::text::SearchOptions options{};
    bool finished = false;
    bool truncated = false;
    bool forced_rerun = false;
    bool focus_request = false;
    bool current_changed = false;
};

// The text with its white space normalised (pieces joined by one space) as
// the query; the search becomes active.
void set_search_query(TextSearch& search, const std::string& text);

// A query that is not empty becomes the previous query; the search is
// closed and reset.
void close_text_search(TextSearch& search);

// Empties the results and counters and moves to the next generation; the
// thread drops its pending job and posted batches.
void reset_text_search(TextSearch& search);

// Opening by the shortcut: an empty, closed search takes its previous query
// back (the previous query is then empty).
void open_text_search(TextSearch& search);

// The next or previous result, wrapping around.
void next_search_result(TextSearch& search);
void previous_search_result(TextSearch& search);

struct ScrollToResult {
    std::uint64_t page = 0;
    core::text::RangeRect rect{};
};

// The per-frame step: starts a search when the query or an option changed,
// takes in the posted batches and chooses the current result; returns the
// page and the union of the result's rectangles when the current result is
// to be brought into view.
std::optional<ScrollToResult> run_search_thread(
    TextSearch& search,
    const jobs::JobRepaintHandle& repaint,
    const jobs::DocumentHandle& document,
    std::optional<std::uint64_t> start_page);

// The body of the thread "recherche".
void search_worker_main(const std::shared_ptr<SearchShared>& shared);

// The cost of a result against the budget.
[[nodiscard]] std::uint64_t search_result_cost(const SearchResult& result);

// The union of the rectangles (NaN values ignored).
[[nodiscard]] core::text::RangeRect rects_union(const std::vector<core::text::RangeRect>& rects);

} // namespace quorvane::app::search
