#include "app/src/page_data/page_data.hpp"

#include "core/src/text/cached_page_text.hpp"

#include "core/tests/document/document_test_support.hpp"
#include "core/tests/support/text_pages_pdf.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace quorvane::app::page_data {
namespace {

using quorvane::testing::TextPage;

DocumentHandle shared_document(std::size_t pages) {
    std::vector<TextPage> list;
    for (std::size_t i = 0; i < pages; ++i) {
        list.push_back(TextPage{{"page " + std::to_string(i + 1), "second line"}});
    }
    return std::make_shared<const core::document::OpenDocument>(
        quorvane::testing::handle_over(quorvane::testing::text_pages_pdf(list)));
}

// Waits until the thread has emptied its queue and is not busy.
void wait_idle(PageDataStore& store) {
    ASSERT_TRUE(store.worker);
    PageDataShared& shared = *store.worker->shared;
    std::unique_lock lock(shared.mutex);
    ASSERT_TRUE(shared.progress.wait_for(lock, std::chrono::seconds(20), [&] {
        return shared.state.queue.empty() && !shared.state.busy;
    }));
}

std::size_t pending_results(PageDataStore& store) {
    const std::lock_guard lock(store.worker->shared->mutex);
    return store.worker->shared->state.results.size();
}

core::text::PageText text_of_size(std::size_t chars) {
    core::text::PageText text;
    text.chars.resize(chars);
    text.chars.shrink_to_fit();
    return text;
}

TEST(PageDataStore, SameItemTwiceQueuesOneRequestAndTheResultIsKept) {
    const DocumentHandle document = shared_document(2);
    const jobs::JobRepaintHandle repaint = jobs::JobRepaintHandle{};
    PageDataStore store;
    request_page_data(store, repaint, document, PageDataKind::Text, 1);
    request_page_data(store, repaint, document, PageDataKind::Text, 1);
    wait_idle(store);
    EXPECT_EQ(pending_results(store), 1u);
    EXPECT_TRUE(store.requested.contains(DataKey{0, 1}));
    apply_page_data_results(store);
    EXPECT_TRUE(store.requested.empty());
    ASSERT_TRUE(store.text.contains(1));
    ASSERT_TRUE(store.text.at(1).has_value());
    EXPECT_EQ(store.total_cost, text_entry_cost(store.text.at(1)));
    EXPECT_EQ(store.usage.at(DataKey{0, 1}).cost, store.total_cost);
}

TEST(PageDataStore, EveryKindArrivesFromTheThread) {
    const DocumentHandle document = shared_document(1);
    const jobs::JobRepaintHandle repaint = jobs::JobRepaintHandle{};
    PageDataStore store;
    EXPECT_TRUE(page_objects_or_request(store, &repaint, &document, 0).empty());
    EXPECT_TRUE(page_links_or_request(store, &repaint, &document, 0).empty());
    request_page_data(store, repaint, document, PageDataKind::Text, 7); // past the end: failed marker
    request_page_data(store, repaint, document, PageDataKind::ImageCopy, 99); // no payload: not copied
    wait_idle(store);
    apply_page_data_results(store);
    EXPECT_FALSE(page_objects_or_request(store, &repaint, &document, 0).empty());
    EXPECT_TRUE(store.links.contains(0));
    ASSERT_TRUE(store.text.contains(7));
    EXPECT_FALSE(store.text.at(7).has_value());
    EXPECT_EQ(store.usage.at(DataKey{0, 7}).cost, failed_text_cost);
    EXPECT_EQ(store.image_copy_outcome, std::optional<bool>(false));
    EXPECT_FALSE(store.usage.contains(DataKey{3, 99})) << "image copies are not accounted";
    EXPECT_TRUE(store.requested.empty());
}

TEST(PageDataStore, ReadersWithoutTheFrameHandlesOnlyLookUp) {
    PageDataStore store;
    EXPECT_TRUE(page_objects_or_request(store, nullptr, nullptr, 0).empty());
    EXPECT_TRUE(store.requested.empty());
    EXPECT_FALSE(store.worker) << "no thread is started by a lookup";
}

TEST(PageDataStore, ResultsOfAnOlderGenerationAreNeverInserted) {
    const DocumentHandle document = shared_document(1);
    const jobs::JobRepaintHandle repaint = jobs::JobRepaintHandle{};
    PageDataStore store;
    request_page_data(store, repaint, document, PageDataKind::Text, 0);
    wait_idle(store);
    reset_page_data(store);
    EXPECT_EQ(pending_results(store), 0u) << "the reset drops results not yet taken";
    // A result of the old generation that is still on its way is dropped by
    // the store, and its pair stays requested.
    store.requested.insert(DataKey{0, 0});
    {
        const std::lock_guard lock(store.worker->shared->mutex);
        store.worker->shared->state.results.push_back(
            PageDataResult{TextEntry{text_of_size(3)}, store.generation - 1, 0});
    }
    apply_page_data_results(store);
    EXPECT_TRUE(store.text.empty());
    EXPECT_EQ(store.total_cost, 0u);
    EXPECT_TRUE(store.requested.contains(DataKey{0, 0}));
}

TEST(PageDataStore, LeastRecentlyUsedGoesFirstAndThisFramesItemsStay) {
    PageDataStore store;
    store.budget = 1000;
    const auto put = [&](std::uint64_t page, std::size_t chars) {
        TextEntry entry = text_of_size(chars);
        const std::uint64_t cost = text_entry_cost(entry);
        (void)insert_page_text(store, page, std::move(entry));
        record_page_data_use(store, PageDataKind::Text, page, cost);
    };
    store.stamp = 1;
    put(0, 10); // 496 bytes
    store.stamp = 2;
    put(1, 10);
    put(2, 10); // all over the budget, but pages 1 and 2 are used in this frame
    EXPECT_FALSE(store.text.contains(0));
    EXPECT_TRUE(store.text.contains(1));
    EXPECT_TRUE(store.text.contains(2));
    EXPECT_EQ(store.total_cost, 2 * 496u);
    store.stamp = 3;
    touch_page_data(store, PageDataKind::Text, 2);
    put(3, 1); // 208 bytes: page 1, the oldest, goes
    EXPECT_FALSE(store.text.contains(1));
    EXPECT_TRUE(store.text.contains(2));
    EXPECT_EQ(store.total_cost, 496u + 208u);
    // An evicted page that comes back is inserted and accounted again.
    put(1, 1);
    EXPECT_TRUE(store.text.contains(1));
    EXPECT_EQ(store.total_cost, 496u + 208u + 208u);
}

TEST(PageDataStore, ReplacingAListReplacesItsCost) {
    PageDataStore store;
    store.objects[4] = std::vector<core::text::PageObjectInfo>(2);
    record_page_data_use(store, PageDataKind::Objects, 4, objects_cost(store.objects[4]));
    EXPECT_EQ(store.total_cost, 168u * 2 + 24);
    store.objects[4] = std::vector<core::text::PageObjectInfo>(5);
    record_page_data_use(store, PageDataKind::Objects, 4, objects_cost(store.objects[4]));
    EXPECT_EQ(store.total_cost, 168u * 5 + 24);
    EXPECT_EQ(store.usage.size(), 1u);
}

TEST(PageDataStore, SynchronousLookupLoadsAndRetriesAFailedPage) {
    const DocumentHandle document = shared_document(2);
    PageDataStore store;
    (void)insert_page_text(store, 1, TextEntry{}); // failed earlier
    const core::text::PageText* text = page_data_lookup(store, *document, 1);
    ASSERT_NE(text, nullptr);
    EXPECT_FALSE(text->chars.empty());
    EXPECT_EQ(page_data_lookup(store, *document, 9), nullptr);
    ASSERT_TRUE(store.text.contains(9));
    EXPECT_FALSE(store.text.at(9).has_value());
    EXPECT_FALSE(store.worker) << "the synchronous path starts no thread";
}

TEST(PageDataStore, PageTextIsReadOnceThroughTheDocumentsCache) {
    const DocumentHandle document = shared_document(3);
    const jobs::JobRepaintHandle repaint = jobs::JobRepaintHandle{};
    PageDataStore store;
    request_page_data(store, repaint, document, PageDataKind::Text, 2);
    wait_idle(store);
    apply_page_data_results(store);
    ASSERT_TRUE(store.text.contains(2));
    ASSERT_TRUE(store.text.at(2).has_value());
    std::shared_ptr<const core::text::PageTextRecord> kept;
    {
        auto state = document->page_text_cache->state.lock();
        ASSERT_TRUE(state->records.contains(2)) << "the thread's read is kept for the other readers";
        kept = state->records.at(2);
    }
    EXPECT_EQ(kept->text.chars, store.text.at(2)->chars);
    (void)page_data_lookup(store, *document, 0);
    auto state = document->page_text_cache->state.lock();
    EXPECT_TRUE(state->records.contains(0)) << "so is the synchronous read";
    EXPECT_EQ(state->records.at(2), kept);
}

TEST(PageDataStore, CancelLeavesNothingQueuedOrBusy) {
    const DocumentHandle document = shared_document(30);
    const jobs::JobRepaintHandle repaint = jobs::JobRepaintHandle{};
    PageDataStore store;
    for (std::uint64_t page = 0; page < 30; ++page) {
        request_page_data(store, repaint, document, PageDataKind::Objects, page);
    }
    cancel_page_data_requests_and_wait(store);
    EXPECT_TRUE(store.requested.empty());
    const std::lock_guard lock(store.worker->shared->mutex);
    EXPECT_TRUE(store.worker->shared->state.queue.empty());
    EXPECT_FALSE(store.worker->shared->state.busy);
    EXPECT_LT(store.worker->shared->state.results.size(), 30u);
}

TEST(PageDataStore, DroppingTheStoreStopsAndJoinsItsThread) {
    const DocumentHandle document = shared_document(3);
    std::weak_ptr<PageDataShared> shared;
    {
        PageDataStore store;
        request_page_data(store, jobs::JobRepaintHandle{}, document, PageDataKind::Text, 0);
        shared = store.worker->shared;
    }
    EXPECT_TRUE(shared.expired()) << "the thread has let go of the shared state";
    EXPECT_EQ(document.use_count(), 1) << "no request holds the document any more";
}

} // namespace
} // namespace quorvane::app::page_data
