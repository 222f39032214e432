// No change reaches a document that background work still holds: every page
// action, text edit and undo asked meanwhile waits in the tab's queue, the
// document stays as it was, and once the work ends the queue runs them in
// the order they were asked, ending where the same requests end on a
// document nobody held.
#include "app/src/history/deferred_actions.hpp"
#include "app/tests/action_integrity/integrity_app.hpp"
#include "app/tests/support/document_states.hpp"
#include "core/tests/support/realistic_pages_pdf.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>

namespace quorvane::app::app {
namespace {

using quorvane::testing::document_state;
using quorvane::testing::IntegrityApp;
using quorvane::testing::state_difference;

// The source of copied pages opened first, then the document the requests
// go to, which is active.
std::uint64_t open_held_test_documents(IntegrityApp& env) {
    env.open("extra.pdf", quorvane::testing::realistic_pages_pdf({.pages = 3, .first_page_label = 900}));
    const std::uint64_t source = env.tab().id;
    env.open("report.pdf", quorvane::testing::realistic_pages_pdf({.pages = 6}));
    return source;
}

// The requests, in the order the user gives them; the count of those that
// wait in the queue while the document is held.
std::size_t ask_every_change(IntegrityApp& env, std::uint64_t source) {
    EXPECT_TRUE(env.edit_text(3, 0, "Rewritten while held"));
    edit_job_rotation(env.app(), {1, 2}, 1);
    move_pages_action(env.app(), {0}, 4);
    edit_job_insert_blank(env.app(), 2, 420, 595);
    EXPECT_TRUE(env.insert_from_tab(source, {1}, 0));
    edit_job_crop(env.app(), {{5, core::document::page_caches::PageBox{10, 10, 400, 500}}});
    edit_job_rotation(env.app(), {0}, 2);
    history::undo_redo_document(env.app(), true); // takes back the last rotation
    return 8;
}

struct Hold {
    const char* name; // the test's name

    // Makes the active document held; the returned call lets it go.
    std::function<std::function<void()>(IntegrityApp&)> take;
};

const Hold holds[] = {
    // A job of the tab still running.
    {"TabJob",
     [](IntegrityApp& env) -> std::function<void()> {
         auto done = std::make_shared<std::atomic<bool>>(false);
         tabs::DocumentJob job;
         job.thread.done = done;
         env.tab().document_jobs.push_back(std::move(job));
         return [done] { done->store(true); };
     }},
    // A reader keeping a second reference.
    {"SecondReference",
     [](IntegrityApp& env) -> std::function<void()> {
         auto reader = std::make_shared<std::shared_ptr<core::document::OpenDocument>>(env.tab().document);
         return [reader] { reader->reset(); };
     }},
};

class HeldDocument : public ::testing::TestWithParam<Hold> {};

TEST_P(HeldDocument, ChangesWaitAndThenRunInTheOrderAsked) {
    // Where the requests lead on a document nobody holds.
    IntegrityApp free_env("held-document-free");
    ask_every_change(free_env, open_held_test_documents(free_env));
    ASSERT_TRUE(free_env.tab().deferred_actions.empty());
    const auto expected = document_state(free_env.document());

    IntegrityApp env("held-document");
    const std::uint64_t source = open_held_test_documents(env);
    const auto before = document_state(env.document());
    ASSERT_NE(state_difference(expected, before), "") << "the requests change the document";

    const std::function<void()> release = GetParam().take(env);
    const std::size_t waiting = ask_every_change(env, source);
    EXPECT_EQ(env.tab().deferred_actions.size(), waiting);
    EXPECT_EQ(state_difference(document_state(env.document()), before), "");
    EXPECT_TRUE(env.tab().history.undo.empty());
    EXPECT_FALSE(env.document().modified);

    // Replayed while still held: nothing runs, nothing is lost.
    history::replay_deferred_actions(env.app());
    EXPECT_EQ(env.tab().deferred_actions.size(), waiting);
    EXPECT_EQ(state_difference(document_state(env.document()), before), "");

    release();
    history::replay_deferred_actions(env.app());
    EXPECT_TRUE(env.tab().deferred_actions.empty());
    EXPECT_EQ(state_difference(document_state(env.document()), expected), "");
    EXPECT_EQ(env.tab().history.undo.size(), free_env.tab().history.undo.size());
    EXPECT_EQ(env.tab().history.redo.size(), free_env.tab().history.redo.size());
}

INSTANTIATE_TEST_SUITE_P(
    Holders, HeldDocument, ::testing::ValuesIn(holds), [](const ::testing::TestParamInfo<Hold>& hold) {
        return std::string(hold.param.name);
    });

// A request asked after the document became free, undo included, still
// waits behind the older ones, so that it cannot overtake them.
TEST(HeldDocumentOrder, ANewRequestQueuesBehindWaitingOnesEvenWhenTheDocumentIsFree) {
    IntegrityApp env("held-document-order");
    env.open("report.pdf", quorvane::testing::realistic_pages_pdf({.pages = 4}));
    auto reader = env.tab().document;
    move_pages_action(env.app(), {0}, 4); // page 0 to the end
    reader.reset();
    // Free now, but the move waits: the rotation and the undo that follow
    // must come after it (the undo takes back the rotation, not the move).
    edit_job_rotation(env.app(), {3}, 1);
    edit_job_rotation(env.app(), {1}, 3);
    history::undo_redo_document(env.app(), true);
    EXPECT_EQ(env.tab().deferred_actions.size(), 4u);
    EXPECT_TRUE(env.tab().history.undo.empty());
    history::replay_deferred_actions(env.app());
    EXPECT_TRUE(env.tab().deferred_actions.empty());

    IntegrityApp free_env("held-document-order-free");
    free_env.open("report.pdf", quorvane::testing::realistic_pages_pdf({.pages = 4}));
    move_pages_action(free_env.app(), {0}, 4);
    edit_job_rotation(free_env.app(), {3}, 1);
    edit_job_rotation(free_env.app(), {1}, 3);
    history::undo_redo_document(free_env.app(), true);
    EXPECT_EQ(state_difference(document_state(env.document()), document_state(free_env.document())), "");
    EXPECT_EQ(env.tab().history.undo.size(), 2u);
    EXPECT_EQ(env.tab().history.redo.size(), 1u);
}

} // namespace
} // namespace quorvane::app::app
