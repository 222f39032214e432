// Saving, closing tabs and closing the window through the frame: a change is
// never lost. Each case drives real frames of the window over generated
// documents and reads what reached the disk with a fresh open.
#include "app/src/app/page_changes.hpp"
#include "app/src/app/recovery/recovery_files.hpp"
#include "app/src/app/tabs/upkeep.hpp"
#include "app/src/app/window_state.hpp"
#include "app/src/dialogs/blocking_dialogs.hpp"
#include "app/src/document_actions/file_actions.hpp"
#include "app/tests/app/window_driver.hpp"

#include <sys/stat.h>

#include <atomic>

namespace quorvane::app::app {
namespace {

namespace da = document_actions;
namespace fs = std::filesystem;
using Kind = dialogs::BlockingDialog::Kind;
using namespace std::chrono_literals;

class Closing : public ::testing::Test {
protected:
    quorvane::testing::WindowDriver driver_{"closing"};

    App& app() { return driver_.app(); }

    // A document open in its own tab whose first page was turned a quarter.
    std::string open_modified(const std::string& name) {
        const std::string path = driver_.write_pdf(name, 3);
        driver_.open(path);
        edit_job_rotation(app(), {0}, 1);
        EXPECT_TRUE(app().active_tab->document->modified);
        return path;
    }

    bool tab_with_path_open(const std::string& path) {
        return tabs::find_tab_with_path(app(), path).match != tabs::TabMatch::None;
    }

    const Toast* last_toast() { return app().toasts.shown.empty() ? nullptr : &app().toasts.shown.back(); }
};

TEST_F(Closing, SavingInPlaceWritesTheChangeAndClearsTheMark) {
    driver_.frame();
    const std::string path = open_modified("a.pdf");
    driver_.frame();
    EXPECT_EQ(driver_.harness().title(), "• a.pdf — Quorvane");
    ASSERT_TRUE(da::save_command(app(), da::AfterSaveAction::None));
    ASSERT_TRUE(driver_.frames_until([&] { return !app().active_tab->save_job; }));
    EXPECT_FALSE(app().active_tab->document->modified);
    EXPECT_EQ(driver_.rotation_on_disk(path, 0), std::optional(1));
    ASSERT_NE(last_toast(), nullptr);
    EXPECT_EQ(last_toast()->kind, ToastKind::Success);
    driver_.frame();
    EXPECT_EQ(driver_.harness().title(), "a.pdf — Quorvane");
}

TEST_F(Closing, AFailedSaveKeepsTheTabAndOffersRetryThenSaveAs) {
    driver_.frame();
    const std::string path = open_modified("locked.pdf");
    ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
    // The save was asked by the close of the tab: it fails, so nothing closes.
    da::run_file_action(app(), da::FileAction{.kind = da::FileAction::Kind::CloseTab}, driver_.harness().ctx());
    ASSERT_TRUE(app().blocking_dialog);
    dialogs::answer_unsaved_changes(app(), dialogs::UnsavedAnswer::Save, driver_.harness().ctx());
    ASSERT_TRUE(driver_.frames_until([&] { return !app().active_tab->save_job; }));
    driver_.frame();
    EXPECT_TRUE(tab_with_path_open(path));
    EXPECT_TRUE(app().active_tab->document->modified);
    EXPECT_FALSE(app().active_tab->after_job_action);
    EXPECT_EQ(driver_.rotation_on_disk(path, 0), std::optional(0));
    const Toast* toast = last_toast();
    ASSERT_NE(toast, nullptr);
    EXPECT_EQ(toast->kind, ToastKind::Error);
    EXPECT_TRUE(toast->sticky);
    ASSERT_TRUE(toast->buttons[0] && toast->buttons[1] && toast->buttons[2]);
    EXPECT_EQ(toast->buttons[0]->action.kind, ToastAction::Kind::RetrySave);
    EXPECT_EQ(toast->buttons[1]->action.kind, ToastAction::Kind::SaveCopy);
    EXPECT_EQ(toast->buttons[2]->action.kind, ToastAction::Kind::ErrorDetails);
    EXPECT_EQ(toast->buttons[0]->action.tab_id, app().active_tab->id);
    EXPECT_EQ(app().toasts.history.back().toast.buttons[0]->action.kind, ToastAction::Kind::RetrySave);
}

TEST_F(Closing, TheUnsavedQuestionOfATabClose) {
    struct Case {
        const char* name;
        dialogs::UnsavedAnswer answer;
        bool tab_stays;
        int rotation_on_disk;
    };
    const Case cases[] = {
        {"cancel", dialogs::UnsavedAnswer::Cancel, true, 0},
        {"discard", dialogs::UnsavedAnswer::Discard, false, 0},
        {"save", dialogs::UnsavedAnswer::Save, false, 1},
    };
    driver_.frame();
    driver_.open(driver_.write_pdf("other.pdf", 1));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = open_modified(std::string(c.name) + ".pdf");
        da::run_file_action(app(), da::FileAction{.kind = da::FileAction::Kind::CloseTab}, driver_.harness().ctx());
        // Asked, not closed.
        ASSERT_TRUE(app().blocking_dialog);
        EXPECT_EQ(app().blocking_dialog->kind, Kind::UnsavedChanges);
        EXPECT_FALSE(app().blocking_dialog->for_quit);
        driver_.frame();
        EXPECT_TRUE(tab_with_path_open(path));
        dialogs::answer_unsaved_changes(app(), c.answer, driver_.harness().ctx());
        ASSERT_TRUE(driver_.frames_until([&] { return !tab_with_path_open(path) || !app().active_tab->save_job; }));
        driver_.frame();
        EXPECT_EQ(tab_with_path_open(path), c.tab_stays);
        EXPECT_FALSE(app().blocking_dialog);
        EXPECT_EQ(driver_.rotation_on_disk(path, 0), std::optional(c.rotation_on_disk));
    }
}

TEST_F(Closing, ClosingTheWindowWithAChangeAsksFirst) {
    driver_.frame();
    const std::string path = open_modified("quit.pdf");
    driver_.harness().request_close();
    driver_.frame();
    EXPECT_FALSE(driver_.harness().window_closed());
    ASSERT_TRUE(app().blocking_dialog);
    EXPECT_TRUE(app().blocking_dialog->for_quit);
    // Saving answers the question; the quit goes on and the window closes.
    dialogs::answer_unsaved_changes(app(), dialogs::UnsavedAnswer::Save, driver_.harness().ctx());
    ASSERT_TRUE(driver_.frames_until([&] { return driver_.harness().window_closed(); }));
    EXPECT_EQ(driver_.rotation_on_disk(path, 0), std::optional(1));
    EXPECT_TRUE(app().exit_approved);
}

TEST_F(Closing, ClosingTheWindowWithNothingAtStakeClosesAtOnce) {
    driver_.frame();
    driver_.open(driver_.write_pdf("clean.pdf", 1));
    driver_.harness().request_close();
    driver_.frame();
    EXPECT_TRUE(driver_.harness().window_closed());
    EXPECT_FALSE(app().blocking_dialog);
}

TEST_F(Closing, ClosingFourTabsAsksOnlyAboutTheModifiedOne) {
    driver_.frame();
    std::vector<std::uint64_t> ids;
    std::string modified_path;
    for (int i = 0; i < 4; ++i) {
        const std::string name = "t" + std::to_string(i) + ".pdf";
        if (i == 1) {
            modified_path = open_modified(name);
        } else {
            driver_.open(driver_.write_pdf(name, 1));
        }
        ids.push_back(app().active_tab->id);
    }
    driver_.open(driver_.write_pdf("kept.pdf", 1));
    const std::uint64_t kept = app().active_tab->id;
    da::handle_tab_list_request(app(), ids);
    driver_.frame();
    // The first closed silently; the second is shown and asked about.
    ASSERT_TRUE(app().blocking_dialog);
    EXPECT_EQ(app().active_tab->id, ids[1]);
    EXPECT_EQ(tabs::tab_count(app()), 4u);
    dialogs::answer_unsaved_changes(app(), dialogs::UnsavedAnswer::Discard, driver_.harness().ctx());
    ASSERT_TRUE(driver_.frames_until([&] { return tabs::tab_count(app()) == 1; }));
    EXPECT_EQ(app().active_tab->id, kept);
    EXPECT_EQ(driver_.rotation_on_disk(modified_path, 0), std::optional(0));
}

TEST_F(Closing, CancellingAListCloseBringsBackTheTabItStartedFrom) {
    driver_.frame();
    driver_.open(driver_.write_pdf("start.pdf", 1));
    const std::uint64_t start = app().active_tab->id;
    open_modified("asked.pdf");
    const std::uint64_t asked = app().active_tab->id;
    driver_.open(driver_.write_pdf("later.pdf", 1));
    const std::uint64_t later = app().active_tab->id;
    tabs::switch_to_tab(app(), 0);
    da::handle_tab_list_request(app(), {asked, later});
    driver_.frame();
    ASSERT_TRUE(app().blocking_dialog);
    dialogs::answer_unsaved_changes(app(), dialogs::UnsavedAnswer::Cancel, driver_.harness().ctx());
    driver_.frame();
    EXPECT_EQ(app().active_tab->id, start);
    EXPECT_EQ(tabs::tab_count(app()), 3u); // the sequence was abandoned
    EXPECT_TRUE(app().tabs_to_close.empty());
}

TEST_F(Closing, ASaveParkedDuringASignaturePlacementRunsOnceItEnds) {
    driver_.frame();
    const std::string clean = driver_.write_pdf("clean.pdf", 1);
    driver_.open(clean);
    // A plain parked save of an unchanged document lapses.
    app().pending_save_request = da::PendingSaveRequest{.kind = da::SaveKind::Save};
    driver_.frame();
    EXPECT_FALSE(app().pending_save_request);
    EXPECT_FALSE(app().active_tab->save_job);

    const std::string path = open_modified("placing.pdf");
    app().signature_placement_state = 1;
    EXPECT_TRUE(da::save_command(app(), da::AfterSaveAction::None));
    EXPECT_EQ(app().pending_save_request, (da::PendingSaveRequest{.kind = da::SaveKind::Save}));
    driver_.frame();
    EXPECT_TRUE(app().pending_save_request) << "waits while a signature is placed";
    app().signature_placement_state = 0;
    ASSERT_TRUE(driver_.frames_until([&] { return !app().active_tab->document->modified; }));
    EXPECT_EQ(driver_.rotation_on_disk(path, 0), std::optional(1));

    app().pending_save_request = da::PendingSaveRequest{.kind = da::SaveKind::SaveAs};
    driver_.frame();
    EXPECT_FALSE(app().pending_save_request);
    ASSERT_EQ(driver_.dialog_requests().size(), 1u) << "the save dialog was shown";
    EXPECT_EQ(driver_.dialog_requests().back().kind, file_dialogs::DialogKind::Save);
}

class SystemClose : public Closing {
protected:
    void SetUp() override {
        app().recovery_registry->exit_hook = std::make_shared<std::function<void()>>([this] { ++exits_; });
        app().stored_state_file = driver_.folder() / "data" / "app.ron";
    }
    fs::path recovery_folder() { return driver_.folder() / "data" / recovery::recovery_folder_name; }
    std::vector<fs::path> copies() {
        std::vector<fs::path> out;
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(recovery_folder(), ec)) {
            if (entry.path().extension() == ".pdf") {
                out.push_back(entry.path());
            }
        }
        return out;
    }
    int exits_ = 0;
};

TEST_F(SystemClose, UnsavedDocumentsAreKeptAsRecoveryCopiesAndTheProcessEnds) {
    driver_.frame();
    const std::string first = open_modified("one.pdf");
    const std::string second = open_modified("two.pdf");
    // A copy left by an earlier periodic write that no longer matches.
    fs::create_directories(recovery_folder());
    std::ofstream(recovery_folder() / "recuperation-old.pdf") << "old";
    recovery::register_written_copy(*app().recovery_registry, "recuperation-old");
    driver_.harness().request_system_close();
    driver_.frame();
    EXPECT_EQ(exits_, 1);
    EXPECT_TRUE(app().recovery_copies_kept);
    EXPECT_TRUE(app().exit_approved);
    EXPECT_FALSE(app().blocking_dialog);
    const auto kept = copies();
    ASSERT_EQ(kept.size(), 2u);
    for (const fs::path& copy : kept) {
        // Each copy holds the change, readable as a document of its own.
        EXPECT_EQ(driver_.rotation_on_disk(copy.string(), 0), std::optional(1)) << copy;
    }
    // The originals are untouched and the stored state was written.
    EXPECT_EQ(driver_.rotation_on_disk(first, 0), std::optional(0));
    EXPECT_EQ(driver_.rotation_on_disk(second, 0), std::optional(0));
    std::ifstream state(*app().stored_state_file);
    const std::string stored((std::istreambuf_iterator<char>(state)), std::istreambuf_iterator<char>());
    EXPECT_NE(stored.find("open-document"), std::string::npos) << stored;
    // Ending keeps them for the next start.
    app_on_exit(app());
    EXPECT_EQ(copies().size(), 2u);
}

TEST_F(SystemClose, WithoutARecoveryFolderTheUserIsAsked) {
    quorvane::testing::WindowDriver bare{"closing-bare", false};
    int exits = 0;
    bare.app().recovery_registry->exit_hook = std::make_shared<std::function<void()>>([&] { ++exits; });
    bare.frame();
    bare.open(bare.write_pdf("n.pdf", 1));
    edit_job_rotation(bare.app(), {0}, 1);
    bare.harness().request_system_close();
    bare.frame();
    EXPECT_EQ(exits, 0);
    EXPECT_FALSE(bare.harness().window_closed());
    ASSERT_TRUE(bare.app().blocking_dialog);
    EXPECT_TRUE(bare.app().blocking_dialog->for_quit);
}

TEST_F(SystemClose, WaitsForARunningSaveThenGoesOn) {
    driver_.frame();
    const std::string path = open_modified("slow.pdf");
    auto release = std::make_shared<std::atomic<bool>>(false);
    app().active_tab->save_job = jobs::spawn_save_job(
        *app().active_tab->document,
        path,
        false,
        jobs::SaveFollowUp::None,
        app().repaint_handle,
        [release](const auto& request, const fs::path& target) {
            while (!release->load()) {
                std::this_thread::sleep_for(1ms);
            }
            return core::document::save_document_atomically(request, target);
        });
    driver_.harness().request_system_close();
    driver_.frame();
    // Still waiting: the close is cancelled and a repaint comes within 50 ms.
    EXPECT_FALSE(driver_.harness().window_closed());
    EXPECT_EQ(exits_, 0);
    ASSERT_TRUE(driver_.harness().output().repaint_delay);
    EXPECT_LE(*driver_.harness().output().repaint_delay, 0.05 + 1e-6);
    *release = true;
    ASSERT_TRUE(driver_.frames_until([&] { return exits_ == 1; }, 5s));
    // The save ended first, so nothing was left to keep as a copy.
    EXPECT_EQ(driver_.rotation_on_disk(path, 0), std::optional(1));
    EXPECT_TRUE(copies().empty());
}

TEST_F(SystemClose, WorkStillRunningAfterTheLimitDoesNotHoldTheClose) {
    driver_.frame();
    open_modified("stuck.pdf");
    app().system_close_wait = 200ms;
    auto release = std::make_shared<std::atomic<bool>>(false);
    app().active_tab->save_job = jobs::spawn_save_job(
        *app().active_tab->document,
        driver_.folder() / "elsewhere.pdf",
        true,
        jobs::SaveFollowUp::None,
        app().repaint_handle,
        [release](const auto&, const fs::path&)
            -> std::expected<core::image_edit::purge::DocumentSaveSummary, core::error::CoreError> {
            while (!release->load()) {
                std::this_thread::sleep_for(1ms);
            }
            return std::unexpected(core::error::CoreError{core::error::Cancelled{}});
        });
    const auto started = std::chrono::steady_clock::now();
    driver_.harness().request_system_close();
    ASSERT_TRUE(driver_.frames_until([&] { return exits_ == 1; }, 5s));
    EXPECT_GE(std::chrono::steady_clock::now() - started, 200ms);
    EXPECT_EQ(copies().size(), 1u);
    *release = true;
}

} // namespace
} // namespace quorvane::app::app
