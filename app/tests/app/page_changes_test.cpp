#include "app/src/app/page_changes.hpp"

#include "app/src/app/app_state.hpp"
#include "app/src/app/open_results.hpp"
#include "app/src/app/tabs/tab_list.hpp"
#include "app/src/history/deferred_actions.hpp"
#include "app/tests/app/memory_storage.hpp"
#include "app/tests/app/settle_open_jobs.hpp"
#include "core/src/document/page_caches/page_structure.hpp"
#include "core/src/engine/page_queries.hpp"
#include "core/tests/support/pdf_builder.hpp"
#include "tests/support/temp_folder.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

namespace quorvane::app::app {
namespace {

using namespace std::chrono_literals;

// Pages 100, 110, 120 … points wide, so that their order can be read back.
std::string pages_of_widths(int pages) {
    quorvane::testing::PdfBuilder b;
    b.add(1, "<< /Type /Catalog /Pages 2 0 R >>");
    std::string kids;
    for (int i = 0; i < pages; ++i) {
        const int page = 3 + 2 * i;
        kids += std::to_string(page) + " 0 R ";
        b.add(
            page,
            "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + std::to_string(100 + 10 * i) +
                " 200] /Contents " + std::to_string(page + 1) + " 0 R >>");
        b.add_stream(page + 1, "<< >>", "0 0 1 rg 10 10 50 50 re f");
    }
    b.add(2, "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pages) + " >>");
    return b.build("<< /Root 1 0 R >>");
}

class PageChanges : public ::testing::Test {
protected:
    void SetUp() override {
        auto engine = core::engine::initialize_pdf_engine();
        ASSERT_TRUE(engine.has_value()) << core::error::to_string(engine.error());
        app_.emplace(build_app_state(AppStart{.engine_status = *engine}, &storage_));
        const auto path = temp_.path() / "doc.pdf";
        std::ofstream(path, std::ios::binary) << pages_of_widths(4);
        tabs::open_path_in_tab(app(), path.string(), std::nullopt);
        ASSERT_TRUE(quorvane::testing::settle_open_jobs(app()));
        ASSERT_TRUE(app().active_tab->document);
    }

    App& app() { return *app_; }
    core::document::OpenDocument& document() { return *app().active_tab->document; }

    // The widths of the pages in order, as 0, 1, 2 … for 100, 110, 120 …
    std::vector<int> order() {
        std::vector<int> out;
        const auto count = core::engine::document_page_count(document());
        for (std::uint64_t i = 0; i < count; ++i) {
            const auto size = core::engine::page_size_points(document(), i);
            EXPECT_TRUE(size.has_value());
            out.push_back(size ? static_cast<int>(size->width + 0.5f) : -1);
        }
        return out;
    }

    int rotation(std::uint64_t page) {
        auto r = core::document::page_caches::page_rotation(document(), page);
        EXPECT_TRUE(r.has_value());
        return r ? *r : -1;
    }

    quorvane::testing::MemoryStorage storage_;
    quorvane::testing::TempFolder temp_{"page-changes"};
    std::optional<App> app_;
};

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

} // namespace
} // namespace quorvane::app::app
