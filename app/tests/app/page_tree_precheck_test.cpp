// The page tree of a document put into a tab is examined in the background:
// a sound tree is marked checked before the first page edit, which then
// rewrites nothing; an irregular tree is left to that edit, which rewrites
// it; and an answer that no longer describes the document in the tab is
// never applied.
#include "app/src/app/tabs/page_tree_precheck.hpp"

#include "app/src/app/app_state.hpp"
#include "app/src/app/open_results.hpp"
#include "app/src/app/page_changes.hpp"
#include "app/src/app/tabs/scan_check.hpp"
#include "app/src/app/tabs/tab_list.hpp"
#include "app/src/history/deferred_actions.hpp"
#include "app/tests/app/memory_storage.hpp"
#include "app/tests/app/open_app_with_document.hpp"
#include "app/tests/support/page_documents.hpp"
#include "core/src/document/open_document.hpp"
#include "core/src/document/page_caches/page_structure.hpp"
#include "core/src/engine/engine_lock.hpp"
#include "core/src/engine/page_queries.hpp"
#include "core/tests/support/irregular_page_trees.hpp"
#include "tests/support/temp_folder.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <optional>
#include <thread>

namespace quorvane::app::app {
namespace {

using namespace std::chrono_literals;

bool wait_for_tree_answer(const std::shared_ptr<std::atomic<bool>>& flag) {
    for (int i = 0; i < 6000 && !flag->load(); ++i) {
        std::this_thread::sleep_for(5ms);
    }
    return flag->load();
}

std::uint8_t tree_test_rotation(const core::document::OpenDocument& document, std::uint64_t page) {
    auto rotation = core::document::page_caches::page_rotation(document, page);
    EXPECT_TRUE(rotation) << (rotation ? "" : core::error::to_string(rotation.error()));
    return rotation.value_or(255);
}

class PageTreePrecheck : public ::testing::Test {
protected:
    void open(const std::string& bytes) {
        ASSERT_NO_FATAL_FAILURE(
            quorvane::testing::open_app_with_document(app_, storage_, temp_.path() / "document.pdf", bytes));
    }
    App& app() { return *app_; }
    tabs::Tab& tab() { return *app().active_tab; }
    core::document::OpenDocument& document() { return *tab().document; }

private:
    quorvane::testing::MemoryStorage storage_;
    quorvane::testing::TempFolder temp_{"page-tree-precheck"};
    std::optional<App> app_;
};

TEST_F(PageTreePrecheck, ASoundTreeIsCheckedAfterOpeningAndTheFirstRotationRewritesNothing) {
    open(quorvane::testing::pages_of_widths(4));
    // The opening's jobs have answered; the change machinery's own test of
    // exclusive access applies an answer that came while a job shared it.
    ASSERT_FALSE(tab().page_tree_job);
    ASSERT_TRUE(history::document_exclusive_for_edit(app()));
    EXPECT_TRUE(document().page_tree_checked);
    EXPECT_FALSE(tab().pending_page_tree_verdict);

    edit_job_rotation(app(), {1}, 1);
    ASSERT_EQ(tab().history.undo.size(), 1u);
    EXPECT_EQ(tree_test_rotation(document(), 1), 1);
    EXPECT_EQ(document().engine_document->structural_changes.load(), 0u) << "no rewrite of the tree";
}

TEST_F(PageTreePrecheck, AnIrregularTreeIsLeftToTheFirstEditWhichRewritesIt) {
    open(quorvane::testing::inherited_media_box_pdf());
    ASSERT_FALSE(tab().page_tree_job);
    ASSERT_TRUE(history::document_exclusive_for_edit(app()));
    EXPECT_FALSE(document().page_tree_checked);

    edit_job_rotation(app(), {0}, 1);
    ASSERT_EQ(tab().history.undo.size(), 1u);
    EXPECT_TRUE(document().page_tree_checked);
    EXPECT_EQ(document().engine_document->structural_changes.load(), 1u) << "the tree was rebuilt";
    EXPECT_EQ(tree_test_rotation(document(), 0), 1);
    // Every page keeps the box it had, the inherited ones included.
    for (const auto& [page, width, height] : {std::tuple{1u, 300.0f, 500.0f}, std::tuple{2u, 100.0f, 100.0f}}) {
        const auto size = core::engine::page_size_points(document(), page);
        ASSERT_TRUE(size);
        EXPECT_FLOAT_EQ(size->width, width);
        EXPECT_FLOAT_EQ(size->height, height);
    }
}

// What may happen to the tab's document between the job's start and its
// answer; none of them lets the answer mark the document.
struct StaleCase {
    const char* name;
    std::function<void(tabs::Tab&)> happen;
};

TEST_F(PageTreePrecheck, AnAnswerForADocumentThatChangedOrWasReplacedIsDropped) {
    open(quorvane::testing::pages_of_widths(3));
    const std::vector<StaleCase> cases{
        {"a change since", [](tabs::Tab& tab) { core::document::install_change(*tab.document); }},
        {"a rewrite of its tree",
         [](tabs::Tab& tab) { tab.document->engine_document->structural_changes.fetch_add(1); }},
        {"another document installed",
         [](tabs::Tab& tab) {
             auto replacement = quorvane::testing::open_test_pdf(quorvane::testing::pages_of_widths(3));
             ASSERT_TRUE(replacement);
             tabs::install_document_in_tab(tab, std::move(*replacement));
         }},
    };
    for (const StaleCase& stale : cases) {
        for (const bool shared : {false, true}) {
            SCOPED_TRACE(std::string(stale.name) + (shared ? ", answer kept while shared" : ""));
            document().page_tree_checked = false;
            tabs::start_page_tree_precheck(tab(), app().abandoned_jobs, app().repaint_handle);
            ASSERT_TRUE(tab().page_tree_job);
            ASSERT_TRUE(wait_for_tree_answer(tab().page_tree_job->handle.stop));
            std::shared_ptr<core::document::OpenDocument> other_holder;
            if (shared) {
                other_holder = tab().document;
                tabs::receive_page_tree_verdict(tab());
                ASSERT_TRUE(tab().pending_page_tree_verdict) << "kept while another holds the document";
                EXPECT_FALSE(document().page_tree_checked);
            }
            ASSERT_NO_FATAL_FAILURE(stale.happen(tab()));
            other_holder.reset();
            document().page_tree_checked = false;
            tabs::receive_page_tree_verdict(tab());
            tabs::apply_pending_page_tree_verdict(tab());
            EXPECT_FALSE(tab().page_tree_job);
            EXPECT_FALSE(tab().pending_page_tree_verdict);
            EXPECT_FALSE(document().page_tree_checked);
        }
    }
}

TEST_F(PageTreePrecheck, AnAnswerKeptWhileSharedIsAppliedOnceTheTabHoldsTheDocumentAlone) {
    open(quorvane::testing::pages_of_widths(3));
    document().page_tree_checked = false;
    tabs::start_page_tree_precheck(tab(), app().abandoned_jobs, app().repaint_handle);
    ASSERT_TRUE(wait_for_tree_answer(tab().page_tree_job->handle.stop));
    auto other_holder = tab().document;
    tabs::receive_page_tree_verdict(tab());
    ASSERT_TRUE(tab().pending_page_tree_verdict);
    tabs::apply_pending_page_tree_verdict(tab());
    EXPECT_FALSE(document().page_tree_checked) << "still shared";
    EXPECT_FALSE(history::document_exclusive_for_edit(app()));
    other_holder.reset();
    EXPECT_TRUE(history::document_exclusive_for_edit(app()));
    EXPECT_TRUE(document().page_tree_checked);
    EXPECT_FALSE(tab().pending_page_tree_verdict);
}

// A change asked while the check still reads the document waits for its
// answer, then runs at the next frame with the verdict in place.
TEST(PageTreePrecheckAtOpening, AChangeAskedWhileTheTreeIsExaminedRunsOnceTheAnswerIsIn) {
    auto engine = core::engine::initialize_pdf_engine();
    ASSERT_TRUE(engine.has_value()) << core::error::to_string(engine.error());
    quorvane::testing::MemoryStorage storage;
    quorvane::testing::TempFolder folder{"page-tree-precheck-at-open"};
    App app = build_app_state(AppStart{.engine_status = *engine}, &storage);
    const auto path = folder.path() / "four.pdf";
    std::ofstream(path, std::ios::binary) << quorvane::testing::pages_of_widths(4);
    tabs::open_path_in_tab(app, path.string(), std::nullopt);
    ASSERT_TRUE(app.active_tab->open_job);
    ASSERT_TRUE(wait_for_tree_answer(app.active_tab->open_job->thread.done));
    {
        // The check cannot read the engine document while the lock is held.
        const core::engine::EngineLockGuard lock = core::engine::acquire_engine_lock();
        ASSERT_TRUE(apply_open_results(app));
        tabs::Tab& tab = *app.active_tab;
        ASSERT_TRUE(tab.page_tree_job);
        EXPECT_TRUE(tabs::page_tree_precheck_running(tab));
        EXPECT_TRUE(history::active_document_busy(app));
        edit_job_rotation(app, {2}, 1);
        EXPECT_EQ(tab.deferred_actions.size(), 1u) << "the change waits for the check";
        EXPECT_TRUE(tab.history.undo.empty());
    }
    tabs::Tab& tab = *app.active_tab;
    // The window's per-tab steps, until the waiting change has run.
    for (int i = 0; i < 6000 && !tab.deferred_actions.empty(); ++i) {
        (void)tabs::take_scan_check_answer(tab, app);
        tabs::receive_page_tree_verdict(tab);
        history::replay_deferred_actions(app);
        std::this_thread::sleep_for(2ms);
    }
    ASSERT_TRUE(tab.deferred_actions.empty());
    ASSERT_EQ(tab.history.undo.size(), 1u);
    EXPECT_TRUE(tab.document->page_tree_checked);
    EXPECT_EQ(tree_test_rotation(*tab.document, 2), 1);
    EXPECT_EQ(tab.document->engine_document->structural_changes.load(), 0u);
    for (int i = 0; i < 6000 && tab.scan_check_job; ++i) {
        (void)tabs::take_scan_check_answer(tab, app);
        std::this_thread::sleep_for(2ms);
    }
}

} // namespace
} // namespace quorvane::app::app
