#include "app/src/app/recovery_copies.hpp"

#include "app/src/app/app_state.hpp"
#include "app/src/app/open_results.hpp"
#include "app/src/app/page_changes.hpp"
#include "app/src/app/tabs/tab_list.hpp"
#include "app/tests/app/memory_storage.hpp"
#include "app/tests/app/settle_open_jobs.hpp"
#include "core/src/document/open.hpp"
#include "core/src/engine/page_queries.hpp"
#include "core/tests/support/pdf_builder.hpp"
#include "tests/support/temp_folder.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <thread>

namespace quorvane::app::app {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

class RecoveryCopies : public ::testing::Test {
protected:
    void SetUp() override {
        auto engine = core::engine::initialize_pdf_engine();
        ASSERT_TRUE(engine.has_value());
        engine_ = *engine;
        app_.emplace(build_app_state(
            AppStart{.engine_status = *engine, .data_folder = temp_.path() / "data"}, &storage_));
        const fs::path path = temp_.path() / "doc.pdf";
        std::ofstream(path, std::ios::binary) << quorvane::testing::many_pages_pdf(2);
        tabs::open_path_in_tab(*app_, path.string(), std::nullopt);
        ASSERT_TRUE(quorvane::testing::settle_open_jobs(*app_));
        ASSERT_TRUE(app_->active_tab->document);
    }

    fs::path folder() const { return temp_.path() / "data" / "recuperation"; }

    // Frames until `done` holds.
    template <class Done>
    bool frames_until(Done done) {
        const auto end = std::chrono::steady_clock::now() + 30s;
        while (!done() && std::chrono::steady_clock::now() < end) {
            poll_recovery_copies(*app_);
            std::this_thread::sleep_for(2ms);
        }
        return done();
    }

    core::engine::PdfEngine engine_;
    quorvane::testing::MemoryStorage storage_;
    quorvane::testing::TempFolder temp_{"recovery-copies"};
    std::optional<App> app_;
};

TEST_F(RecoveryCopies, TheIntervalFollowsThePreferences) {
    app_->preferences.autosave = true;
    app_->preferences.autosave_minutes = 3;
    EXPECT_EQ(recovery_interval(*app_), std::optional<std::chrono::nanoseconds>(3min));
    app_->preferences.autosave = false;
    EXPECT_FALSE(recovery_interval(*app_));
    app_->recovery_interval_override = 5ms;
    EXPECT_EQ(recovery_interval(*app_), std::optional<std::chrono::nanoseconds>(5ms));
}

TEST_F(RecoveryCopies, AChangedDocumentGetsACopyThatOpensAsTheChangedDocument) {
    app_->recovery_interval_override = 1ms;
    for (int i = 0; i < 20; ++i) {
        poll_recovery_copies(*app_);
    }
    EXPECT_FALSE(app_->active_tab->recovery.has_copy); // nothing to keep yet
    EXPECT_FALSE(fs::exists(folder()) && !fs::is_empty(folder()));

    edit_job_insert_blank(*app_, 2, 300, 300);
    ASSERT_TRUE(app_->active_tab->document->modified);
    ASSERT_TRUE(frames_until([&] { return app_->active_tab->recovery.has_copy; }));
    const fs::path copy = folder() / (app_->active_tab->recovery.name + ".pdf");
    ASSERT_TRUE(fs::exists(copy));
    std::ifstream in(copy, std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
    auto reopened = core::document::open_document_with_engine(engine_, std::move(bytes), std::nullopt);
    ASSERT_TRUE(reopened.has_value());
    EXPECT_EQ(core::engine::document_page_count(*reopened), 3u);

    // No unsaved changes any more: the copy goes at the next frame.
    app_->active_tab->document->modified = false;
    poll_recovery_copies(*app_);
    EXPECT_FALSE(fs::exists(copy));
    EXPECT_FALSE(app_->active_tab->recovery.has_copy);
}

TEST_F(RecoveryCopies, AFolderThatCannotBeMadeIsReportedOnce) {
    fs::create_directories(temp_.path() / "data");
    std::ofstream(folder()) << "a file where the folder should be";
    app_->recovery_interval_override = 1ms;
    edit_job_insert_blank(*app_, 0, 300, 300);
    ASSERT_TRUE(frames_until([&] { return app_->recovery_failure_shown; }));
    ASSERT_TRUE(app_->active_tab->recovery.last_failure);
    const auto warnings = std::count_if(
        app_->toasts.shown.begin(), app_->toasts.shown.end(), [](const Toast& t) {
            return t.kind == ToastKind::Error;
        });
    for (int i = 0; i < 20; ++i) {
        poll_recovery_copies(*app_);
        std::this_thread::sleep_for(2ms);
    }
    EXPECT_EQ(
        std::count_if(
            app_->toasts.shown.begin(),
            app_->toasts.shown.end(),
            [](const Toast& t) { return t.kind == ToastKind::Error; }),
        warnings);
    EXPECT_EQ(warnings, 1);
}

TEST_F(RecoveryCopies, ClosingTheTabRemovesItsCopy) {
    app_->recovery_interval_override = 1ms;
    edit_job_insert_blank(*app_, 0, 300, 300);
    ASSERT_TRUE(frames_until([&] { return app_->active_tab->recovery.has_copy; }));
    const fs::path copy = folder() / (app_->active_tab->recovery.name + ".pdf");
    ASSERT_TRUE(fs::exists(copy));
    tabs::close_tab(*app_, 0);
    EXPECT_FALSE(fs::exists(copy));
}

} // namespace
} // namespace quorvane::app::app
