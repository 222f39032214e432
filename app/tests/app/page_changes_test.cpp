#include "app/src/app/page_changes.hpp"

#include "app/src/app/app_state.hpp"
#include "app/src/app/open_results.hpp"
#include "app/src/app/tabs/tab_list.hpp"
#include "app/src/app/toast_actions.hpp"
#include "app/src/document_actions/document_info.hpp"
#include "app/src/i18n/translate.hpp"
#include "app/src/history/deferred_actions.hpp"
#include "app/tests/app/open_pages_app.hpp"
#include "app/tests/app/settle_open_jobs.hpp"
#include "core/src/document/page_caches/page_boxes.hpp"
#include "core/src/document/page_caches/page_structure.hpp"
#include "core/src/engine/page_queries.hpp"
#include "app/tests/support/page_documents.hpp"
#include "tests/support/temp_folder.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

namespace quorvane::app::app {
namespace {

using namespace std::chrono_literals;

using quorvane::testing::pages_of_widths;

class PageChanges : public quorvane::testing::OpenPagesApp {};

TEST_F(PageChanges, RotationIsUndoneAndRedone) {
    edit_job_rotation(app(), {1, 2}, 1);
    EXPECT_EQ(rotation(0), 0);
    EXPECT_EQ(rotation(1), 1);
    EXPECT_EQ(rotation(2), 1);
    ASSERT_EQ(app().active_tab->history.undo.size(), 1u);
    EXPECT_EQ(app().active_tab->history.undo[0].label, "action-rotation");
    EXPECT_TRUE(document().modified);

    // Setting the rotation a page already has writes nothing.
    edit_job_rotation(app(), {1}, 1);
    EXPECT_EQ(app().active_tab->history.undo.size(), 1u);

    history::undo_redo_document(app(), true);
    EXPECT_EQ(rotation(1), 0);
    EXPECT_EQ(rotation(2), 0);
    EXPECT_TRUE(app().active_tab->history.undo.empty());
    ASSERT_EQ(app().active_tab->history.redo.size(), 1u);
    history::undo_redo_document(app(), false);
    EXPECT_EQ(rotation(1), 1);
    EXPECT_EQ(app().active_tab->history.undo.size(), 1u);
    EXPECT_TRUE(app().active_tab->history.redo.empty());
}

TEST_F(PageChanges, MovingPages) {
    EXPECT_EQ(order(), (std::vector<int>{100, 110, 120, 130}));
    move_pages_action(app(), {1, 2}, 3); // already in place: nothing happens
    EXPECT_EQ(order(), (std::vector<int>{100, 110, 120, 130}));
    EXPECT_TRUE(app().active_tab->history.undo.empty());

    move_pages_action(app(), {3, 1}, 0);
    EXPECT_EQ(order(), (std::vector<int>{130, 110, 100, 120}));
    EXPECT_EQ(app().active_tab->page_selection, (std::vector<std::uint64_t>{0, 1}));
    EXPECT_EQ(app().active_tab->current_page, std::optional<std::uint64_t>(0));
    ASSERT_EQ(app().active_tab->history.undo.size(), 1u);
    EXPECT_EQ(app().active_tab->history.undo[0].label, "action-move");

    move_pages_action(app(), {0}, 4); // to the end
    EXPECT_EQ(order(), (std::vector<int>{110, 100, 120, 130}));
    history::undo_redo_document(app(), true);
    history::undo_redo_document(app(), true);
    EXPECT_EQ(order(), (std::vector<int>{100, 110, 120, 130}));
}

TEST_F(PageChanges, InsertingABlankPage) {
    edit_job_insert_blank(app(), 1, 300, 400);
    EXPECT_EQ(order(), (std::vector<int>{100, 300, 110, 120, 130}));
    EXPECT_EQ(app().active_tab->page_selection, (std::vector<std::uint64_t>{1}));
    EXPECT_EQ(app().active_tab->current_page, std::optional<std::uint64_t>(1));
    ASSERT_EQ(app().active_tab->history.undo.size(), 1u);

    // A size the engine refuses: an error toast, no entry, nothing changed.
    edit_job_insert_blank(app(), 0, 1.0f, 400);
    EXPECT_EQ(app().active_tab->history.undo.size(), 1u);
    EXPECT_EQ(order().size(), 5u);
    ASSERT_FALSE(app().toasts.shown.empty());
    EXPECT_EQ(app().toasts.shown.back().kind, ToastKind::Error);

    history::undo_redo_document(app(), true);
    EXPECT_EQ(order(), (std::vector<int>{100, 110, 120, 130}));
}

TEST_F(PageChanges, AChangeWaitsWhileAJobHoldsTheDocument) {
    auto done = std::make_shared<std::atomic<bool>>(false);
    tabs::DocumentJob job;
    job.thread.done = done;
    app().active_tab->document_jobs.push_back(std::move(job));

    edit_job_rotation(app(), {0}, 2);
    move_pages_action(app(), {0}, 2);
    history::undo_redo_document(app(), true);
    history::undo_redo_document(app(), true);
    EXPECT_EQ(rotation(0), 0); // nothing yet
    EXPECT_EQ(order(), (std::vector<int>{100, 110, 120, 130}));
    EXPECT_EQ(app().active_tab->deferred_actions.size(), 3u); // the two undo requests are one

    history::replay_deferred_actions(app());
    EXPECT_EQ(app().active_tab->deferred_actions.size(), 3u); // still held

    done->store(true);
    history::replay_deferred_actions(app());
    EXPECT_TRUE(app().active_tab->deferred_actions.empty());
    // Rotated page 0 by a half turn, moved it after page 1, then undid the move.
    EXPECT_EQ(order(), (std::vector<int>{100, 110, 120, 130}));
    EXPECT_EQ(rotation(0), 2);
    EXPECT_EQ(app().active_tab->history.undo.size(), 1u);
    EXPECT_EQ(app().active_tab->history.redo.size(), 1u);
}

TEST_F(PageChanges, ASharedDocumentIsNotChanged) {
    const auto reader = app().active_tab->document; // a worker's share
    edit_job_rotation(app(), {0}, 1);
    EXPECT_EQ(rotation(0), 0);
    EXPECT_EQ(app().active_tab->deferred_actions.size(), 1u);
}

TEST_F(PageChanges, ARestrictedDocumentRefuses) {
    document().permissions.modify = false;
    document().permissions.assemble = false;
    edit_job_rotation(app(), {0}, 1);
    EXPECT_EQ(rotation(0), 0);
    EXPECT_TRUE(app().active_tab->history.undo.empty());
    EXPECT_TRUE(app().active_tab->deferred_actions.empty());
    ASSERT_EQ(app().toasts.shown.size(), 1u);
    EXPECT_EQ(app().toasts.shown[0].kind, ToastKind::Info);

    document().permissions.assemble = true; // assembly is enough for page changes
    edit_job_rotation(app(), {0}, 1);
    EXPECT_EQ(rotation(0), 1);
}

using core::document::page_caches::PageBox;

// The one toast on screen, checked to be there.
const Toast& only_toast(App& app) {
    EXPECT_EQ(app.toasts.shown.size(), 1u);
    return app.toasts.shown.back();
}

TEST_F(PageChanges, CroppingTwoPagesTellsTheCountAndCanBeUndone) {
    edit_job_crop(app(), {{0, PageBox{10, 20, 60, 120}}, {1, PageBox{0, 0, 50, 50}}});
    EXPECT_EQ(order(), (std::vector<int>{50, 50, 120, 130}));
    ASSERT_EQ(app().active_tab->history.undo.size(), 1u);
    EXPECT_EQ(app().active_tab->history.undo[0].label, "action-crop");
    const Toast& toast = only_toast(app());
    EXPECT_EQ(toast.kind, ToastKind::Success);
    EXPECT_EQ(toast.text, i18n::tr_args("toast-cropped", {{"count", 2.0}}));
    ASSERT_TRUE(toast.buttons[0].has_value());
    EXPECT_EQ(toast.buttons[0]->action.kind, ToastAction::Kind::Undo);
    EXPECT_EQ(toast.buttons[0]->action.tab_id, app().active_tab->id);
    EXPECT_EQ(toast.buttons[0]->action.document_serial, app().active_tab->document_serial);

    history::undo_redo_document(app(), true);
    EXPECT_EQ(order(), (std::vector<int>{100, 110, 120, 130}));
}

TEST_F(PageChanges, CroppingToTheBoxShownAlreadyChangesNothing) {
    // The whole pages, one of them off by less than the tolerance.
    edit_job_crop(app(), {{0, PageBox{0, 0, 100, 200}}, {1, PageBox{0.005f, 0, 110, 200}}});
    EXPECT_TRUE(app().active_tab->history.undo.empty());
    EXPECT_FALSE(document().modified);
    EXPECT_EQ(only_toast(app()).text, i18n::tr("crop-unchanged"));
    EXPECT_EQ(only_toast(app()).kind, ToastKind::Info);

    // One coordinate moved by 0.02: both pages are cropped.
    app().toasts.shown.clear();
    edit_job_crop(app(), {{0, PageBox{0.02f, 0, 100, 200}}, {1, PageBox{0, 0, 110, 200}}});
    EXPECT_EQ(app().active_tab->history.undo.size(), 1u);
    EXPECT_EQ(only_toast(app()).text, i18n::tr_args("toast-cropped", {{"count", 2.0}}));

    // The same box again is now the crop the page shows.
    app().toasts.shown.clear();
    edit_job_crop(app(), {{0, PageBox{0.02f, 0, 100, 200}}});
    EXPECT_EQ(app().active_tab->history.undo.size(), 1u);
    EXPECT_EQ(only_toast(app()).text, i18n::tr("crop-unchanged"));
}

TEST_F(PageChanges, CroppingOnePageShowsNoToast) {
    edit_job_crop(app(), {{2, PageBox{0, 0, 60, 60}}});
    EXPECT_EQ(order(), (std::vector<int>{100, 110, 60, 130}));
    EXPECT_EQ(app().active_tab->history.undo.size(), 1u);
    EXPECT_TRUE(app().toasts.shown.empty());
}

TEST_F(PageChanges, ABoxOutsideThePageIsAnErrorAndChangesNothing) {
    edit_job_crop(app(), {{0, PageBox{0, 0, 50, 50}}, {1, PageBox{0, 0, 2, 2}}});
    EXPECT_EQ(order(), (std::vector<int>{100, 110, 120, 130})); // page 0 rolled back too
    EXPECT_TRUE(app().active_tab->history.undo.empty());
    EXPECT_FALSE(document().modified);
    const Toast& toast = only_toast(app());
    EXPECT_EQ(toast.kind, ToastKind::Error);
    EXPECT_TRUE(toast.text.starts_with(i18n::tr("error-crop"))) << toast.text;
}

TEST_F(PageChanges, CroppingNeedsTheRightToModify) {
    document().permissions.modify = false; // assembling stays allowed
    edit_job_crop(app(), {{0, PageBox{0, 0, 50, 50}}});
    edit_job_reset_crop(app(), {0});
    EXPECT_EQ(order(), (std::vector<int>{100, 110, 120, 130}));
    EXPECT_EQ(only_toast(app()).text, i18n::tr("reason-restricted-modify")); // shown once
    EXPECT_TRUE(app().active_tab->deferred_actions.empty());

    edit_job_rotation(app(), {0}, 1);
    EXPECT_EQ(rotation(0), 1);
}

TEST_F(PageChanges, ResettingTheCropGivesThePagesBack) {
    edit_job_crop(app(), {{0, PageBox{0, 0, 50, 50}}, {1, PageBox{0, 0, 60, 60}}});
    app().toasts.shown.clear();
    edit_job_reset_crop(app(), {0, 1, 2});
    EXPECT_EQ(order(), (std::vector<int>{100, 110, 120, 130}));
    ASSERT_EQ(app().active_tab->history.undo.size(), 2u);
    EXPECT_EQ(app().active_tab->history.undo[1].label, "action-reset-crop");
    EXPECT_EQ(only_toast(app()).text, i18n::tr_args("toast-crop-reset", {{"count", 3.0}}));

    // Nothing is cropped any more: nothing to write, no entry.
    edit_job_reset_crop(app(), {0});
    EXPECT_EQ(app().active_tab->history.undo.size(), 2u);

    history::undo_redo_document(app(), true);
    EXPECT_EQ(order(), (std::vector<int>{50, 60, 120, 130}));
}

// Page images keyed by page, told apart by their byte size (page + 1).
void fill_page_images(textures::TextureCache& cache, std::uint64_t pages) {
    for (std::uint64_t page = 0; page < pages; ++page) {
        cache.textures.insert_or_assign(
            textures::TextureKey::whole_page(page, 300), textures::TextureEntry{.byte_size = page + 1});
    }
}

// For each page now, the page its image was made for (-1: none).
std::vector<int> image_origins(const textures::TextureCache& cache, std::uint64_t pages) {
    std::vector<int> origins;
    for (std::uint64_t page = 0; page < pages; ++page) {
        const auto found = cache.textures.find(textures::TextureKey::whole_page(page, 300));
        origins.push_back(found == cache.textures.end() ? -1 : static_cast<int>(found->second.byte_size) - 1);
    }
    return origins;
}

TEST_F(PageChanges, PageImagesFollowThePagesTheyShow) {
    tabs::Tab& tab = *app().active_tab;
    fill_page_images(tab.textures, 4);
    move_pages_action(app(), {3, 1}, 0);
    EXPECT_EQ(image_origins(tab.textures, 4), (std::vector<int>{3, 1, 0, 2}));
    EXPECT_EQ(tab.textures.byte_count, 1u + 2u + 3u + 4u);

    // A page changed in place is drawn anew; the others keep theirs.
    edit_job_rotation(app(), {1}, 1);
    EXPECT_EQ(image_origins(tab.textures, 4), (std::vector<int>{3, -1, 0, 2}));

    // An inserted page pushes the later images one place on.
    edit_job_insert_blank(app(), 1, 300, 300);
    EXPECT_EQ(image_origins(tab.textures, 5), (std::vector<int>{3, -1, -1, 0, 2}));

    // A change that fails keeps every image where it was.
    edit_job_insert_blank(app(), 0, 1.0f, 400);
    EXPECT_EQ(image_origins(tab.textures, 5), (std::vector<int>{3, -1, -1, 0, 2}));

    // Undo puts back another document: every image goes.
    history::undo_redo_document(app(), true);
    EXPECT_TRUE(tab.textures.textures.empty());
    EXPECT_FALSE(tab.textures.document.has_value());
}

TEST_F(PageChanges, AChangeDropsWhatWasReadOfThePages) {
    tabs::Tab& tab = *app().active_tab;
    auto& store = tab.text_selection.page_data;
    store.links[2] = {};
    const std::uint64_t generation = store.generation;
    const std::uint64_t revision = tab.page_revision;
    edit_job_rotation(app(), {2}, 2);
    EXPECT_TRUE(store.links.empty());
    EXPECT_GT(store.generation, generation);
    EXPECT_EQ(tab.page_revision, revision + 1);
}

TEST_F(PageChanges, TheCurrentPageAndTheSelectionStayWithinTheDocument) {
    tabs::Tab& tab = *app().active_tab;
    tab.current_page = 7;
    tab.page_selection = {1, 9, 3, 4};
    document_actions::texture_render_job(app(), std::nullopt);
    EXPECT_EQ(tab.current_page, std::optional<std::uint64_t>(3));
    EXPECT_EQ(tab.page_selection, (std::vector<std::uint64_t>{1, 3}));

    tab.current_page.reset();
    document_actions::texture_render_job(app(), document_actions::PageMap{0, 1, 2, 3});
    EXPECT_EQ(tab.current_page, std::optional<std::uint64_t>(0));
}

} // namespace
} // namespace quorvane::app::app
