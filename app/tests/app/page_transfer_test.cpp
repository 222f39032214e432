#include "app/src/app/page_changes.hpp"

#include "app/src/app/app_state.hpp"
#include "app/src/app/tab_bar.hpp"
#include "app/src/app/tabs/tab_list.hpp"
#include "app/src/history/deferred_actions.hpp"
#include "app/src/i18n/translate.hpp"
#include "app/src/jobs/page_transfer_job.hpp"
#include "app/src/ui/testing/harness.hpp"
#include "app/tests/app/memory_storage.hpp"
#include "app/tests/app/settle_open_jobs.hpp"
#include "app/tests/support/page_documents.hpp"
#include "core/src/engine/engine_lock.hpp"
#include "core/src/engine/page_queries.hpp"
#include "core/src/object_io/object_io.hpp"
#include "core/src/object_io/page_listing.hpp"
#include "core/src/object_io/view.hpp"
#include "core/tests/support/pdf_builder.hpp"
#include "tests/support/temp_folder.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

namespace quorvane::app::app {
namespace {

// Two tabs: "source" (four pages 100 … 130 wide), resting, and "target" (two
// pages 500 and 510 wide), active.
class PageTransfers : public ::testing::Test {
protected:
    void SetUp() override {
        auto engine = core::engine::initialize_pdf_engine();
        ASSERT_TRUE(engine.has_value()) << core::error::to_string(engine.error());
        app_.emplace(build_app_state(AppStart{.engine_status = *engine}, &storage_));
        for (const auto& [name, bytes] :
             {std::pair{"source.pdf", quorvane::testing::pages_of_widths(4)},
              std::pair{"target.pdf", quorvane::testing::pages_of_widths(2, 500)}}) {
            const auto path = temp_.path() / name;
            std::ofstream(path, std::ios::binary) << bytes;
            tabs::open_path_in_tab(app(), path.string(), std::nullopt);
            ASSERT_TRUE(quorvane::testing::settle_open_jobs_without_rescans(app()));
        }
        ASSERT_EQ(app().active_tab_index, 1u);
        ASSERT_TRUE(app().active_tab->document);
        source_ = &tabs::tab_at(app(), 0);
        ASSERT_TRUE(source_->document);
    }

    App& app() { return *app_; }

    void carry(std::vector<std::uint64_t> pages, std::uint64_t from) {
        app().pending_page_transfer = PageTransfer{.pages = std::move(pages), .source_tab_id = from};
    }

    // Runs the window's step until the insertion job is gone; false when it
    // was still there after a generous bound.
    bool finish_insertion() {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (app().active_tab->page_insertion_job) {
            if (std::chrono::steady_clock::now() > end) {
                return false;
            }
            apply_page_insertion_result(app());
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }

    static std::vector<int> widths(const core::document::OpenDocument& document) {
        std::vector<int> out;
        for (std::uint64_t i = 0; i < core::engine::document_page_count(document); ++i) {
            const auto size = core::engine::page_size_points(document, i);
            out.push_back(size ? static_cast<int>(size->width + 0.5f) : -1);
        }
        return out;
    }

    quorvane::testing::MemoryStorage storage_;
    quorvane::testing::TempFolder temp_{"page-transfers"};
    std::optional<App> app_;
    tabs::Tab* source_ = nullptr;
};

TEST_F(PageTransfers, DroppedPagesAreCopiedIntoTheActiveDocument) {
    carry({2, 0}, source_->id);
    insert_pages_from_tab_job(app(), 1);
    EXPECT_FALSE(app().pending_page_transfer.has_value());
    ASSERT_TRUE(app().active_tab->page_insertion_job.has_value());
    ASSERT_TRUE(finish_insertion());

    tabs::Tab& target = *app().active_tab;
    EXPECT_EQ(widths(*target.document), (std::vector<int>{500, 120, 100, 510}));
    ASSERT_EQ(target.history.undo.size(), 1u);
    EXPECT_EQ(target.history.undo[0].label, "action-insert-pages");
    EXPECT_EQ(target.page_selection, (std::vector<std::uint64_t>{1, 2}));
    EXPECT_EQ(target.current_page, std::optional<std::uint64_t>(1));
    EXPECT_TRUE(target.document->modified);
    // The source is only read.
    EXPECT_EQ(widths(*source_->document), (std::vector<int>{100, 110, 120, 130}));
    EXPECT_FALSE(source_->document->modified);

    history::undo_redo_document(app(), true);
    EXPECT_EQ(widths(*target.document), (std::vector<int>{500, 510}));
}

TEST_F(PageTransfers, NothingHappensWithoutPagesFromAnotherTab) {
    insert_pages_from_tab_job(app(), 0); // nothing carried
    EXPECT_FALSE(app().active_tab->page_insertion_job.has_value());

    carry({0}, app().active_tab->id); // dropped where they came from
    insert_pages_from_tab_job(app(), 0);
    EXPECT_FALSE(app().pending_page_transfer.has_value());
    EXPECT_FALSE(app().active_tab->page_insertion_job.has_value());

    carry({0}, 987654); // the source tab is gone
    insert_pages_from_tab_job(app(), 0);
    EXPECT_FALSE(app().active_tab->page_insertion_job.has_value());
    EXPECT_EQ(widths(*app().active_tab->document), (std::vector<int>{500, 510}));
    EXPECT_TRUE(app().toasts.shown.empty());
}

TEST_F(PageTransfers, ATargetThatForbidsPageChangesSaysWhy) {
    app().active_tab->document->permissions.modify = false;
    app().active_tab->document->permissions.assemble = false;
    carry({0}, source_->id);
    insert_pages_from_tab_job(app(), 0);
    EXPECT_FALSE(app().active_tab->page_insertion_job.has_value());
    ASSERT_EQ(app().toasts.shown.size(), 1u);
    EXPECT_EQ(app().toasts.shown[0].text, i18n::tr("reason-restricted-assemble"));
}

TEST_F(PageTransfers, PagesOfARestrictedDocumentNeedItsOwner) {
    source_->document->permissions.annotate = false; // everything else granted
    carry({0, 1}, source_->id);
    insert_pages_from_tab_job(app(), 0);
    ASSERT_TRUE(finish_insertion());
    EXPECT_EQ(widths(*app().active_tab->document), (std::vector<int>{500, 510}));
    EXPECT_TRUE(app().active_tab->history.undo.empty());
    ASSERT_EQ(app().toasts.shown.size(), 1u);
    const Toast& toast = app().toasts.shown[0];
    EXPECT_EQ(toast.kind, ToastKind::Error);
    EXPECT_EQ(
        toast.text,
        i18n::tr_args(
            "toast-error",
            {{"title", std::string(i18n::tr("error-insert"))}, {"cause", std::string(i18n::tr("cause-owner-password"))}}));
    ASSERT_TRUE(toast.buttons[0].has_value());
    EXPECT_EQ(
        toast.buttons[0]->action.details,
        core::error::to_string(core::error::CoreError{core::error::OwnerPasswordRequired{}}));
}

TEST_F(PageTransfers, AResultArrivingWhileTheDocumentIsHeldWaitsItsTurn) {
    carry({3}, source_->id);
    insert_pages_from_tab_job(app(), 2);
    auto reader = app().active_tab->document; // a job's share of the document
    ASSERT_TRUE(finish_insertion());
    EXPECT_EQ(widths(*app().active_tab->document), (std::vector<int>{500, 510}));
    ASSERT_EQ(app().active_tab->deferred_actions.size(), 1u);

    reader.reset();
    history::replay_deferred_actions(app());
    EXPECT_TRUE(app().active_tab->deferred_actions.empty());
    EXPECT_EQ(widths(*app().active_tab->document), (std::vector<int>{500, 510, 130}));
    ASSERT_EQ(app().active_tab->history.undo.size(), 1u);
    EXPECT_EQ(app().active_tab->history.undo[0].label, "action-insert-pages");
}

// Pages dragged out of the source tab and carried over the tab strip, at
// the strip's top left in an 800-point window: the second of two tabs spans
// 288 to 568 points, whatever the room the strip's buttons leave.
class PageDrops : public PageTransfers {
protected:
    void SetUp() override {
        PageTransfers::SetUp();
        tabs::switch_to_tab(app(), 0);
        ASSERT_EQ(app().active_tab->id, source_->id);
        target_ = &tabs::tab_at(app(), 1);
    }

    void frame() {
        harness_.run([&](ui::Context& ctx) { show_tab_bar(ctx, app()); });
    }

    // A drag that started on the source's thumbnails and now rests on the
    // target's tab.
    void hold_over_target(std::vector<std::uint64_t> pages) {
        harness_.pointer_press(thumbnails_);
        carry(std::move(pages), source_->id);
        frame();
        harness_.pointer_move(target_tab_);
        frame();
    }

    ui::testing::Harness harness_;
    tabs::Tab* target_ = nullptr;
    const ui::Vec2 thumbnails_{100.0f, 300.0f};
    const ui::Vec2 target_tab_{420.0f, 18.0f};
};

TEST_F(PageDrops, PagesReleasedOnATabAreAppendedToItsDocumentAsOneUndoStep) {
    hold_over_target({3, 1});
    EXPECT_EQ(app().active_tab->id, source_->id) << "resting briefly switches nothing";
    harness_.pointer_release(target_tab_);
    frame();

    ASSERT_EQ(app().active_tab->id, target_->id);
    EXPECT_FALSE(app().pending_page_transfer.has_value());
    ASSERT_TRUE(app().active_tab->page_insertion_job.has_value());
    ASSERT_TRUE(finish_insertion());
    tabs::Tab& target = *app().active_tab;
    EXPECT_EQ(widths(*target.document), (std::vector<int>{500, 510, 130, 110}));
    ASSERT_EQ(target.history.undo.size(), 1u);
    EXPECT_EQ(target.history.undo[0].label, "action-insert-pages");
    EXPECT_EQ(target.page_selection, (std::vector<std::uint64_t>{2, 3}));
    EXPECT_EQ(widths(*source_->document), (std::vector<int>{100, 110, 120, 130}));

    history::undo_redo_document(app(), true);
    EXPECT_EQ(widths(*target.document), (std::vector<int>{500, 510}));
}

TEST_F(PageDrops, RestingOnATabSwitchesToItAndTheDragGoesOn) {
    hold_over_target({0});
    harness_.advance_time(widgets::tab_dwell_seconds + 0.1);
    frame();
    EXPECT_EQ(app().active_tab->id, target_->id);
    ASSERT_TRUE(app().pending_page_transfer.has_value()) << "the pages are still carried";
    EXPECT_EQ(app().pending_page_transfer->pages, (std::vector<std::uint64_t>{0}));
    EXPECT_FALSE(app().active_tab->page_insertion_job.has_value());
}

TEST_F(PageDrops, PagesReleasedAwayFromTheTabsAreNoLongerCarried) {
    hold_over_target({0});
    harness_.pointer_move(thumbnails_);
    frame();
    harness_.pointer_release(thumbnails_);
    frame();
    EXPECT_FALSE(app().pending_page_transfer.has_value());
    EXPECT_EQ(app().active_tab->id, source_->id);
    EXPECT_FALSE(target_->page_insertion_job.has_value());
    EXPECT_EQ(widths(*target_->document), (std::vector<int>{500, 510}));
}

// The subtypes of each page's annotations in the document as the engine
// would save it now.
std::vector<std::vector<std::string>> annotation_subtypes(const core::document::OpenDocument& document) {
    std::vector<std::uint8_t> bytes;
    {
        core::engine::EngineLockGuard lock = core::engine::acquire_engine_lock();
        auto saved = core::object_io::save_pdfium_document_to_bytes(document.engine_document->document());
        EXPECT_TRUE(saved.has_value());
        bytes = saved.value_or(std::vector<std::uint8_t>{});
    }
    auto read = core::object_io::load_object_document(bytes, std::nullopt);
    EXPECT_TRUE(read.has_value());
    std::vector<std::vector<std::string>> out;
    if (!read) {
        return out;
    }
    for (const auto page : core::object_io::collect_page_tree_object_ids(read->document).value_or(std::vector<core::pdf::ObjectId>{})) {
        std::vector<std::string>& subtypes = out.emplace_back();
        for (const auto* annot : core::object_io::page_annotation_dictionaries(read->document, page)) {
            const auto* subtype = annot->get("Subtype");
            subtypes.emplace_back(subtype && subtype->as_name() ? *subtype->as_name() : "?");
        }
    }
    return out;
}

TEST_F(PageDrops, TheDroppedPagesBringTheirComments) {
    quorvane::testing::PdfBuilder b;
    b.add(1, "<< /Type /Catalog /Pages 2 0 R >>");
    b.add(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    b.add(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 300] /Resources << >> /Annots [4 0 R 5 0 R] >>");
    b.add(4, "<< /Type /Annot /Subtype /Text /Rect [10 10 30 30] /Contents (see here) /Popup 5 0 R >>");
    b.add(5, "<< /Type /Annot /Subtype /Popup /Rect [40 10 90 40] /Parent 4 0 R >>");
    const auto path = temp_.path() / "notes.pdf";
    std::ofstream(path, std::ios::binary) << b.build("<< /Root 1 0 R >>");
    tabs::open_path_in_tab(app(), path.string(), std::nullopt);
    ASSERT_TRUE(quorvane::testing::settle_open_jobs(app()));
    ASSERT_EQ(tabs::tab_count(app()), 3u);
    const std::uint64_t target_id = target_->id;
    std::uint64_t target_index = 0;
    while (tabs::tab_at(app(), target_index).id != target_id) {
        ++target_index;
    }
    ASSERT_NE(app().active_tab->id, target_id);

    carry({0}, app().active_tab->id);
    const std::vector<widgets::TabStripAction> drop = {widgets::tab_action::DropPages{target_index}};
    harness_.run([&](ui::Context& ctx) { apply_tab_strip_actions(ctx, app(), drop); });
    ASSERT_EQ(app().active_tab->id, target_id);
    ASSERT_TRUE(finish_insertion());
    EXPECT_EQ(widths(*app().active_tab->document), (std::vector<int>{500, 510, 300}));
    EXPECT_EQ(
        annotation_subtypes(*app().active_tab->document),
        (std::vector<std::vector<std::string>>{{}, {}, {"Text", "Popup"}}));
}

TEST(PageCopyRights, EveryOneOfTheFiveRightsIsNeeded) {
    using Permissions = core::document::DocumentPermissions;
    EXPECT_TRUE(jobs::grants_page_copies(Permissions{}));
    bool Permissions::*const needed[] = {
        &Permissions::print, &Permissions::print_high_quality, &Permissions::copy, &Permissions::modify,
        &Permissions::annotate};
    for (auto right : needed) {
        Permissions restricted;
        restricted.*right = false;
        EXPECT_FALSE(jobs::grants_page_copies(restricted));
    }
    // Filling forms and assembling follow from the others.
    EXPECT_TRUE(jobs::grants_page_copies(Permissions{.fill_forms = false, .assemble = false}));
}

} // namespace
} // namespace quorvane::app::app
