#include "app/src/search/text_search.hpp"

#include "core/src/text/cached_page_text.hpp"

#include "core/tests/document/document_test_support.hpp"
#include "core/tests/support/text_pages_pdf.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace quorvane::app::search {
namespace {

using quorvane::testing::TextPage;

// Pages whose text names them; "needle" appears once on each listed page
// (twice on a page listed twice).
jobs::DocumentHandle needle_document(std::size_t pages, const std::vector<std::size_t>& needle_pages) {
    std::vector<TextPage> list;
    for (std::size_t i = 0; i < pages; ++i) {
        TextPage page{{"page " + std::to_string(i + 1) + " of the document"}};
        for (const std::size_t n : needle_pages) {
            if (n == i) {
                page.lines.push_back("a needle here");
            }
        }
        list.push_back(page);
    }
    return std::make_shared<const core::document::OpenDocument>(
        quorvane::testing::handle_over(quorvane::testing::text_pages_pdf(list)));
}

// Runs the per-frame step until the search finishes; the returned targets in order.
std::vector<ScrollToResult> run_until_finished(TextSearch& search, const jobs::DocumentHandle& document,
                                               std::optional<std::uint64_t> start = std::nullopt) {
    const jobs::JobRepaintHandle repaint = jobs::JobRepaintHandle{};
    std::vector<ScrollToResult> targets;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    do {
        if (auto target = run_search_thread(search, repaint, document, start)) {
            targets.push_back(*target);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    } while (!search.finished && std::chrono::steady_clock::now() < deadline);
    if (auto target = run_search_thread(search, repaint, document, start)) {
        targets.push_back(*target);
    }
    return targets;
}

// A search whose query is already running, fed by hand: no thread works on it.
TextSearch search_fed_by_hand(std::uint64_t start_page) {
    TextSearch search;
    search.active = true;
    search.query = "x";
    search.last_search = LastSearch{"x", U"x", {}};
    search.start_page = start_page;
    search.worker = std::make_unique<SearchWorker>();
    search.worker->shared = std::make_shared<SearchShared>();
    return search;
}

void post_batch(TextSearch& search, std::vector<std::uint64_t> pages, bool finished, std::uint64_t generation) {
    SearchBatch batch;
    for (const std::uint64_t page : pages) {
        batch.results.push_back(SearchResult{{{1, 2, 3, 4}}, "x", page, 0, 1});
    }
    batch.generation = generation;
    batch.finished = finished;
    const std::lock_guard lock(search.worker->shared->mutex);
    search.worker->shared->state.batches.push_back(std::move(batch));
}

TEST(TextSearch, QueryWhiteSpaceIsNormalised) {
    TextSearch search;
    set_search_query(search, " \t two\u00A0  words\n ");
    EXPECT_EQ(search.query, "two words");
    EXPECT_TRUE(search.active);
}

TEST(TextSearch, BlankQueryFinishesAtOnceWithoutAJob) {
    const jobs::DocumentHandle document = needle_document(2, {1});
    TextSearch search;
    set_search_query(search, "   ");
    EXPECT_EQ(run_search_thread(search, jobs::JobRepaintHandle{}, document, std::nullopt), std::nullopt);
    EXPECT_TRUE(search.finished);
    EXPECT_TRUE(search.results.empty());
    EXPECT_FALSE(search.worker) << "no thread was started";
    const std::uint64_t generation = search.generation;
    (void)run_search_thread(search, jobs::JobRepaintHandle{}, document, std::nullopt);
    EXPECT_EQ(search.generation, generation) << "an unchanged query is not started again";
}

TEST(TextSearch, FindsEveryOccurrenceAndBringsTheFirstFromTheStartPageIntoView) {
    const jobs::DocumentHandle document = needle_document(12, {2, 7, 7, 9});
    TextSearch search;
    set_search_query(search, "NEEDLE");
    const std::vector<ScrollToResult> targets = run_until_finished(search, document, 5);
    ASSERT_EQ(search.results.size(), 4u);
    EXPECT_EQ(search.pages_done, 12u);
    EXPECT_EQ(search.total_pages, 12u);
    EXPECT_FALSE(search.truncated);
    ASSERT_EQ(targets.size(), 1u);
    EXPECT_EQ(targets[0].page, 7u);
    ASSERT_TRUE(search.current.has_value());
    EXPECT_EQ(search.results[*search.current].page, 7u);
    const SearchResult& first = search.results[0];
    EXPECT_EQ(first.page, 2u);
    ASSERT_EQ(first.rects.size(), 1u);
    EXPECT_EQ(first.snippet.substr(first.highlight_start, first.highlight_end - first.highlight_start), "needle");
    // The union of the rectangles lies on the needle's line, below the first line.
    EXPECT_GT(targets[0].rect[1], 792 - quorvane::testing::text_page_first_baseline);
}

TEST(TextSearch, ChangedOptionStartsANewGenerationAndOldBatchesAreIgnored) {
    const jobs::DocumentHandle document = needle_document(3, {0, 1});
    TextSearch search;
    set_search_query(search, "Needle");
    (void)run_until_finished(search, document);
    ASSERT_EQ(search.results.size(), 2u);
    const std::uint64_t generation = search.generation;
    search.options.match_case = 1;
    (void)run_until_finished(search, document);
    EXPECT_GT(search.generation, generation);
    EXPECT_TRUE(search.results.empty()) << "\"Needle\" does not match \"needle\" with case kept";
    post_batch(search, {0}, true, generation);
    (void)run_search_thread(search, jobs::JobRepaintHandle{}, document, std::nullopt);
    EXPECT_TRUE(search.results.empty());
}

TEST(TextSearch, KeepsNoCopyOfTheDocumentsTextButReadsWhatIsKept) {
    const jobs::DocumentHandle document = needle_document(6, {1, 4});
    // The page view has read page 4, as its page data does, through the cache.
    const auto kept = core::text::cached_page_text(*document, 4);
    ASSERT_TRUE(kept.has_value());
    TextSearch search;
    set_search_query(search, "needle");
    (void)run_until_finished(search, document);
    ASSERT_EQ(search.results.size(), 2u);
    EXPECT_EQ(search.results[1].page, 4u);
    auto state = document->page_text_cache->state.lock();
    ASSERT_EQ(state->records.size(), 1u) << "the pages the search read alone are not kept";
    EXPECT_EQ(state->records.at(4), *kept);
}

TEST(TextSearch, FirstCurrentResultWaitsForTheStartPageOrTheEnd) {
    TextSearch search = search_fed_by_hand(5);
    const jobs::JobRepaintHandle repaint = jobs::JobRepaintHandle{};
    post_batch(search, {2, 3}, false, search.generation);
    EXPECT_EQ(run_search_thread(search, repaint, nullptr, std::nullopt), std::nullopt);
    EXPECT_FALSE(search.current.has_value()) << "waits while the search runs";
    post_batch(search, {}, true, search.generation);
    const auto target = run_search_thread(search, repaint, nullptr, std::nullopt);
    ASSERT_TRUE(target.has_value());
    EXPECT_EQ(target->page, 2u);
    EXPECT_EQ(search.current, std::optional<std::size_t>(0));
    EXPECT_EQ(run_search_thread(search, repaint, nullptr, std::nullopt), std::nullopt) << "brought into view once";
}

TEST(TextSearch, RestoreModeChoosesTheClampedIndexWhenFinished) {
    TextSearch search = search_fed_by_hand(0);
    search.restore_mode = 1;
    search.restore_index = 12;
    const jobs::JobRepaintHandle repaint = jobs::JobRepaintHandle{};
    post_batch(search, {0, 1, 2, 3}, false, search.generation);
    (void)run_search_thread(search, repaint, nullptr, std::nullopt);
    EXPECT_FALSE(search.current.has_value());
    post_batch(search, {4, 5, 6, 7}, true, search.generation);
    (void)run_search_thread(search, repaint, nullptr, std::nullopt);
    EXPECT_EQ(search.current, std::optional<std::size_t>(7));
    EXPECT_EQ(search.restore_mode, 0u);
    EXPECT_FALSE(search.current_changed);
}

TEST(TextSearch, NextAndPreviousWrapAround) {
    TextSearch search = search_fed_by_hand(0);
    search.results.resize(3);
    search.current = 2;
    next_search_result(search);
    EXPECT_EQ(search.current, std::optional<std::size_t>(0));
    previous_search_result(search);
    EXPECT_EQ(search.current, std::optional<std::size_t>(2));
    EXPECT_TRUE(search.current_changed);
}

TEST(TextSearch, BudgetKeepsTheFirstResultsAndMarksTheSearchTruncated) {
    const jobs::DocumentHandle document = needle_document(6, {0, 1, 2, 3, 4, 5});
    TextSearch search;
    search.result_budget = 300;
    set_search_query(search, "needle");
    (void)run_until_finished(search, document);
    EXPECT_TRUE(search.truncated);
    ASSERT_FALSE(search.results.empty());
    ASSERT_LT(search.results.size(), 6u);
    std::uint64_t spent = 0;
    for (std::size_t i = 0; i < search.results.size(); ++i) {
        EXPECT_EQ(search.results[i].page, i) << "kept in page order";
        spent += search_result_cost(search.results[i]);
    }
    EXPECT_LE(spent, 300u);
    EXPECT_GT(spent + search_result_cost(search.results[0]), 300u) << "the next result did not fit";
}

TEST(TextSearch, ClosingKeepsThePreviousQueryForTheShortcut) {
    TextSearch search;
    set_search_query(search, "kept");
    close_text_search(search);
    EXPECT_FALSE(search.active);
    EXPECT_EQ(search.query, "");
    open_text_search(search);
    EXPECT_EQ(search.query, "kept");
    EXPECT_TRUE(search.active);
    EXPECT_TRUE(search.focus_request);
    EXPECT_EQ(search.previous_query, "") << "the query went back to the field";
}

TEST(TextSearch, ClosingWithAnEmptyQueryKeepsTheOneBefore) {
    TextSearch search;
    set_search_query(search, "first");
    close_text_search(search);
    open_text_search(search);
    search.query.clear();
    close_text_search(search);
    EXPECT_EQ(search.previous_query, "") << "the reopening took it";
    set_search_query(search, "second");
    close_text_search(search);
    open_text_search(search);
    set_search_query(search, "");
    close_text_search(search);
    open_text_search(search);
    EXPECT_EQ(search.query, "") << "nothing kept once the query was taken back and emptied";
    search.query = "third";
    close_text_search(search);
    close_text_search(search);
    open_text_search(search);
    EXPECT_EQ(search.query, "third") << "a second closing with an empty query keeps it";
}

TEST(TextSearch, DroppingTheSearchStopsItsThread) {
    const jobs::DocumentHandle document = needle_document(40, {39});
    std::weak_ptr<SearchShared> shared;
    {
        TextSearch search;
        set_search_query(search, "needle");
        (void)run_search_thread(search, jobs::JobRepaintHandle{}, document, std::nullopt);
        ASSERT_TRUE(search.worker);
        shared = search.worker->shared;
    }
    EXPECT_TRUE(shared.expired());
    EXPECT_EQ(document.use_count(), 1);
}

} // namespace
} // namespace quorvane::app::search
