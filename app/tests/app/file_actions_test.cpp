// Opening, creating, closing and quitting through the one entry of file
// actions: the checks of a close and of a quit, each in its order, over
// generated documents in real frames of the window; and the save's check
// of the file on disk as the user meets it.
#include "app/src/app/page_changes.hpp"
#include "app/src/app/tabs/tab_list.hpp"
#include "app/src/app/tabs/upkeep.hpp"
#include "app/src/dialogs/blocking_dialogs.hpp"
#include "app/src/document_actions/file_actions.hpp"
#include "app/src/document_actions/save_entries.hpp"
#include "app/src/i18n/translate.hpp"
#include "app/src/ui/context.hpp"
#include "app/tests/app/journal_child.hpp"
#include "app/tests/app/window_driver.hpp"
#include "core/src/engine/page_queries.hpp"

#include <atomic>
#include <fstream>
#include <iterator>

namespace quorvane::app::app {
namespace {

namespace da = document_actions;
namespace fs = std::filesystem;
using Kind = dialogs::BlockingDialog::Kind;
using da::FileAction;
using namespace std::chrono_literals;

std::string read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class FileActions : public ::testing::Test {
protected:
    quorvane::testing::WindowDriver driver_{"file-actions"};

    App& app() { return driver_.app(); }
    tabs::Tab& tab() { return *app().active_tab; }
    ui::Context& ctx() { return driver_.harness().ctx(); }

    void SetUp() override { driver_.frame(); }

    void run(FileAction::Kind kind) { da::run_file_action(app(), FileAction{.kind = kind}, ctx()); }

    std::string open_doc(const std::string& name, bool modified) {
        const std::string path = driver_.write_pdf(name, 2);
        driver_.open(path);
        if (modified) {
            edit_job_rotation(app(), {0}, 1);
            EXPECT_TRUE(tab().document->modified);
        }
        return path;
    }

    bool open_in_a_tab(const std::string& path) {
        return tabs::find_tab_with_path(app(), path).match != tabs::TabMatch::None;
    }

    // Two unapplied redaction marks, read on the tab's only page list.
    void mark_redactions() {
        tab().save_checks.pages = {tabs::PageAnnotationState{.loaded = true, .redaction_marks = 2}};
    }

    // A save of the active document that holds until `release` is set.
    void start_held_save(const std::string& path, std::shared_ptr<std::atomic<bool>> release, bool copy = false) {
        tab().save_job = jobs::spawn_save_job(
            *tab().document, path, copy, jobs::SaveFollowUp::None, app().repaint_handle,
            [release](const auto& request, const fs::path& target) {
                while (!release->load()) {
                    std::this_thread::sleep_for(1ms);
                }
                return core::document::save_document_atomically(request, target);
            });
    }
};

TEST_F(FileActions, ACloseDuringASaveWaitsForItAndIsKeptOnce) {
    const std::string path = open_doc("saving.pdf", true);
    auto release = std::make_shared<std::atomic<bool>>(false);
    start_held_save(path, release);
    run(FileAction::Kind::CloseTab);
    run(FileAction::Kind::CloseTab);
    EXPECT_EQ(tab().after_job_action, std::optional(FileAction{.kind = FileAction::Kind::CloseTab}));
    EXPECT_TRUE(tab().deferred_actions.empty());
    EXPECT_FALSE(app().blocking_dialog);
    driver_.frame();
    EXPECT_TRUE(open_in_a_tab(path)) << "nothing closes while the save runs";
    *release = true;
    ASSERT_TRUE(driver_.frames_until([&] { return !open_in_a_tab(path); })) << "the close follows the save";
    EXPECT_FALSE(app().blocking_dialog);
    EXPECT_EQ(driver_.rotation_on_disk(path, 0), std::optional(1));
}

TEST_F(FileActions, ACloseDuringACopyAsksAboutTheChangesOnceTheCopyIsWritten) {
    const std::string path = open_doc("copied.pdf", true);
    const std::string copy = (driver_.folder() / "copy.pdf").string();
    auto release = std::make_shared<std::atomic<bool>>(false);
    start_held_save(copy, release, true);
    run(FileAction::Kind::CloseTab);
    EXPECT_TRUE(tab().after_job_action);
    EXPECT_FALSE(app().blocking_dialog);
    *release = true;
    ASSERT_TRUE(driver_.frames_until([&] { return app().blocking_dialog.has_value(); }));
    EXPECT_EQ(app().blocking_dialog->kind, Kind::UnsavedChanges);
    EXPECT_TRUE(open_in_a_tab(path)) << "the document's own changes are still unsaved";
    EXPECT_EQ(driver_.rotation_on_disk(copy, 0), std::optional(1));
}

TEST_F(FileActions, ACloseWhileDocumentWorkRunsIsQueuedAndAsksOnceItEnds) {
    const std::string path = open_doc("working.pdf", true);
    auto release = std::make_shared<std::atomic<bool>>(false);
    tab().document_jobs.push_back(tabs::DocumentJob{.thread = jobs::spawn_job_thread("travail", [release] {
        while (!release->load()) {
            std::this_thread::sleep_for(1ms);
        }
    })});
    run(FileAction::Kind::CloseTab);
    EXPECT_FALSE(app().blocking_dialog);
    EXPECT_EQ(tab().deferred_actions.size(), 1u);
    EXPECT_TRUE(da::any_tab_busy(app()));
    *release = true;
    // Replayed with the queue, the close runs its checks again: the
    // document is modified, so the user is asked.
    ASSERT_TRUE(driver_.frames_until([&] { return app().blocking_dialog.has_value(); }));
    EXPECT_EQ(app().blocking_dialog->kind, Kind::UnsavedChanges);
    EXPECT_FALSE(app().blocking_dialog->for_quit);
    EXPECT_TRUE(open_in_a_tab(path));
}

TEST_F(FileActions, UnappliedRedactionMarksAreAskedAboutBeforeUnsavedChanges) {
    struct Case {
        const char* name;
        bool modified;
        Kind after_keeping; // Message: the tab closed, no further question
    };
    const Case cases[] = {{"marked", false, Kind::Message}, {"marked-and-modified", true, Kind::UnsavedChanges}};
    driver_.open(driver_.write_pdf("other.pdf", 1));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = open_doc(std::string(c.name) + ".pdf", c.modified);
        mark_redactions();
        run(FileAction::Kind::CloseTab);
        ASSERT_TRUE(app().blocking_dialog);
        EXPECT_EQ(app().blocking_dialog->kind, Kind::RedactionGuard);
        EXPECT_EQ(app().blocking_dialog->file_action, std::optional(FileAction{.kind = FileAction::Kind::CloseTab}));
        dialogs::answer_redaction_guard(app(), true, ctx());
        if (c.after_keeping == Kind::Message) {
            EXPECT_FALSE(app().blocking_dialog);
            EXPECT_FALSE(open_in_a_tab(path));
        } else {
            ASSERT_TRUE(app().blocking_dialog);
            EXPECT_EQ(app().blocking_dialog->kind, c.after_keeping);
            EXPECT_TRUE(open_in_a_tab(path));
            dialogs::answer_unsaved_changes(app(), dialogs::UnsavedAnswer::Discard, ctx());
            EXPECT_FALSE(open_in_a_tab(path));
        }
    }
}

TEST_F(FileActions, KeptMarksStopAskingUntilTheDocumentChanges) {
    const std::string path = open_doc("kept.pdf", false);
    mark_redactions();
    tab().save_checks.kept_marks = 2;
    EXPECT_FALSE(da::needs_redaction_guard(tab()));
    tab().save_checks.pages.front().redaction_marks = 3;
    EXPECT_TRUE(da::needs_redaction_guard(tab()));
    // Marks on pages not read yet count whatever was kept.
    tab().save_checks.pages.front().redaction_marks = 2;
    tab().save_checks.pages.front().generation_wanted = 1;
    EXPECT_TRUE(da::needs_redaction_guard(tab()));
    EXPECT_TRUE(open_in_a_tab(path));
}

TEST_F(FileActions, QuittingWithTwoModifiedDocumentsAsksOnceForBoth) {
    const std::string a = open_doc("a.pdf", true);
    const std::string b = open_doc("b.pdf", true);
    open_doc("clean.pdf", false);
    const std::uint64_t active = app().active_tab_index;
    run(FileAction::Kind::Quit);
    ASSERT_TRUE(app().blocking_dialog);
    EXPECT_EQ(app().blocking_dialog->kind, Kind::QuitSeveralModified);
    EXPECT_EQ(app().blocking_dialog->tab_ids.size(), 2u);
    EXPECT_EQ(app().active_tab_index, active) << "no tab is switched";
    EXPECT_FALSE(app().exit_approved);

    // Saving them all writes both, then the quit goes on.
    dialogs::answer_quit_several(app(), dialogs::UnsavedAnswer::Save, ctx());
    ASSERT_TRUE(driver_.frames_until([&] { return app().exit_approved; }));
    EXPECT_EQ(driver_.rotation_on_disk(a, 0), std::optional(1));
    EXPECT_EQ(driver_.rotation_on_disk(b, 0), std::optional(1));
}

TEST_F(FileActions, QuittingWithOneModifiedDocumentShowsItsOwnQuestion) {
    const std::string a = open_doc("only.pdf", true);
    open_doc("clean.pdf", false);
    run(FileAction::Kind::Quit);
    ASSERT_TRUE(app().blocking_dialog);
    EXPECT_EQ(app().blocking_dialog->kind, Kind::UnsavedChanges);
    EXPECT_TRUE(app().blocking_dialog->for_quit);
    EXPECT_EQ(app().blocking_dialog->tab_id, tab().id);
    EXPECT_EQ(tab().document->file_path, std::optional(a)) << "the modified tab became active";
}

TEST_F(FileActions, QuittingWhileATabSavesWaitsThenQuitsByItself) {
    const std::string path = open_doc("slow.pdf", true);
    auto release = std::make_shared<std::atomic<bool>>(false);
    start_held_save(path, release);
    run(FileAction::Kind::Quit);
    EXPECT_TRUE(app().quit_pending);
    EXPECT_FALSE(app().blocking_dialog);
    EXPECT_FALSE(app().exit_approved);
    driver_.frame();
    EXPECT_FALSE(app().exit_approved);
    *release = true;
    ASSERT_TRUE(driver_.frames_until([&] { return app().exit_approved; }));
    EXPECT_EQ(driver_.rotation_on_disk(path, 0), std::optional(1));
}

TEST_F(FileActions, ANewDocumentUsesAnEmptyTabElseOpensOneToTheRight) {
    ASSERT_FALSE(tab().document);
    const std::uint64_t tabs_before = tabs::tab_count(app());
    run(FileAction::Kind::NewDocument);
    ASSERT_TRUE(tab().document);
    EXPECT_EQ(tabs::tab_count(app()), tabs_before);
    EXPECT_EQ(core::engine::document_page_count(*tab().document), 1u);
    EXPECT_FALSE(tab().document->file_path);
    EXPECT_EQ(da::resolve_document_file_name(*tab().document), i18n::tr("untitled"));

    const std::uint64_t first = app().active_tab_index;
    run(FileAction::Kind::NewDocument);
    EXPECT_EQ(tabs::tab_count(app()), tabs_before + 1);
    EXPECT_EQ(app().active_tab_index, first + 1);
    EXPECT_TRUE(tab().document);
}

TEST_F(FileActions, StepsBetweenTabsGoRoundAndNewTabsAreNotDoubled) {
    da::step_active_tab(app(), -1);
    EXPECT_EQ(app().active_tab_index, 0u) << "one tab: nothing happens";
    da::open_new_tab_command(app());
    EXPECT_EQ(tabs::tab_count(app()), 1u) << "the active tab is already empty";
    open_doc("one.pdf", false);
    open_doc("two.pdf", false);
    open_doc("three.pdf", false);
    ASSERT_EQ(tabs::tab_count(app()), 3u);
    tabs::switch_to_tab(app(), 0);
    driver_.frame();
    da::step_active_tab(app(), -1);
    EXPECT_EQ(app().active_tab_index, 2u);
    da::step_active_tab(app(), 1);
    EXPECT_EQ(app().active_tab_index, 0u);
    da::open_new_tab_command(app());
    EXPECT_EQ(tabs::tab_count(app()), 4u);
    EXPECT_EQ(app().active_tab_index, 1u);
    EXPECT_FALSE(tab().document);
}

TEST_F(FileActions, ASavedDocumentIsNotWrittenAgainToItsOwnFile) {
    const std::string path = open_doc("saved.pdf", false);
    EXPECT_TRUE(da::active_document_is_saved(app()));
    EXPECT_FALSE(da::save_active_document(app(), fs::path(driver_.folder()) / "." / "saved.pdf", da::AfterSaveAction::None));
    EXPECT_FALSE(tab().save_job);
    // A file removed behind the program's back holds nothing any more.
    fs::rename(path, path + ".away");
    EXPECT_FALSE(da::active_document_is_saved(app()));
}

TEST_F(FileActions, AFileChangedOnDiskIsNotOverwrittenUntilTheUserSaysSo) {
    const std::string path = open_doc("shared.pdf", true);
    // Another program rewrites the file after it was opened.
    std::string other = read_file(path) + "\n% touched\n";
    std::ofstream(path, std::ios::binary) << other;
    ASSERT_TRUE(da::save_command(app(), da::AfterSaveAction::None));
    ASSERT_TRUE(driver_.frames_until([&] { return !tab().save_job; }));
    ASSERT_TRUE(app().blocking_dialog);
    EXPECT_EQ(app().blocking_dialog->kind, Kind::FileChangedOnDisk);
    EXPECT_EQ(read_file(path), other);
    EXPECT_TRUE(tab().document->modified);

    dialogs::answer_disk_verdict(app(), dialogs::DiskAnswer::SaveAnyway);
    ASSERT_TRUE(driver_.frames_until([&] { return !tab().save_job; }));
    EXPECT_FALSE(app().blocking_dialog);
    EXPECT_FALSE(tab().document->modified);
    EXPECT_EQ(driver_.rotation_on_disk(path, 0), std::optional(1));

    // The identity of that write is remembered: the next save is not stopped.
    edit_job_rotation(app(), {0}, 2);
    ASSERT_TRUE(da::save_command(app(), da::AfterSaveAction::None));
    ASSERT_TRUE(driver_.frames_until([&] { return !tab().save_job; }));
    EXPECT_FALSE(app().blocking_dialog);
    EXPECT_EQ(driver_.rotation_on_disk(path, 0), std::optional(2));
}

TEST_F(FileActions, AFileGoneFromDiskIsAskedAboutAndACloseWaitingOnTheSaveStops) {
    const std::string path = open_doc("gone.pdf", true);
    fs::remove(path);
    run(FileAction::Kind::CloseTab);
    dialogs::answer_unsaved_changes(app(), dialogs::UnsavedAnswer::Save, ctx());
    ASSERT_TRUE(driver_.frames_until([&] { return !tab().save_job; }));
    ASSERT_TRUE(app().blocking_dialog);
    EXPECT_EQ(app().blocking_dialog->kind, Kind::GoneFromDisk);
    EXPECT_FALSE(fs::exists(path));
    EXPECT_FALSE(tab().after_job_action);
    dialogs::answer_disk_verdict(app(), dialogs::DiskAnswer::Cancel);
    driver_.frame();
    EXPECT_TRUE(open_in_a_tab(path)) << "the tab keeps its changes";
}

TEST_F(FileActions, ASignedFileIsAskedAboutOnceBeforeItsOwnFileIsWrittenOver) {
    const std::string path = open_doc("signed.pdf", true);
    tab().document->signature_state.tag = core::engine::SignatureTag::Lost;
    // Another path starts at once.
    ASSERT_TRUE(da::save_active_document(app(), driver_.folder() / "elsewhere.pdf", da::AfterSaveAction::None));
    EXPECT_FALSE(app().blocking_dialog);
    ASSERT_TRUE(driver_.frames_until([&] { return !tab().save_job; }));

    edit_job_rotation(app(), {0}, 2);
    const std::string own = tab().document->file_path.value();
    ASSERT_TRUE(da::save_active_document(app(), own, da::AfterSaveAction::None));
    ASSERT_TRUE(app().blocking_dialog);
    EXPECT_EQ(app().blocking_dialog->kind, Kind::SignedSave);
    EXPECT_FALSE(tab().save_job);
    dialogs::answer_signed_save(app(), true);
    EXPECT_TRUE(tab().save_over_signed_chosen);
    ASSERT_TRUE(tab().save_job);
    ASSERT_TRUE(driver_.frames_until([&] { return !tab().save_job; }));

    edit_job_rotation(app(), {0}, 3);
    ASSERT_TRUE(da::save_active_document(app(), own, da::AfterSaveAction::None));
    EXPECT_FALSE(app().blocking_dialog) << "chosen once for this tab";
    EXPECT_TRUE(tab().save_job);
    ASSERT_TRUE(driver_.frames_until([&] { return !tab().save_job; }));
    EXPECT_EQ(driver_.rotation_on_disk(own, 0), std::optional(3));
    EXPECT_EQ(driver_.rotation_on_disk(path, 0), std::optional(0)) << "the first file was left as it was";
}

TEST(FileActionJournal, EachActionWritesItsName) {
    EXPECT_TRUE(quorvane::testing::journal_check_passes(
        [](App& app, ui::Context& ctx) {
            for (const auto kind : {FileAction::Kind::NewDocument, FileAction::Kind::CloseTab, FileAction::Kind::Quit}) {
                da::run_file_action(app, FileAction{.kind = kind}, ctx);
            }
        },
        [](const App& app, const std::vector<std::string>& lines) {
            return lines.size() == 3 && lines[0].ends_with(" s nouveau document") &&
                   lines[1].ends_with(" s fermer l'onglet") && lines[2].ends_with(" s quitter") && app.exit_approved;
        }));
}

} // namespace
} // namespace quorvane::app::app
