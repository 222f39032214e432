// Saving in place and under a new name through the window's frames: which
// requests write, which ask, which wait, and that what runs after a save is
// carried through. The save dialog is answered by the test's runner; what
// reached the disk is read back with a fresh open.
#include "app/src/app/page_changes.hpp"
#include "app/src/app/pointer_interaction.hpp"
#include "app/src/dialogs/blocking_dialogs.hpp"
#include "app/src/document_actions/file_actions.hpp"
#include "app/src/document_actions/save_entries.hpp"
#include "app/src/history/deferred_actions.hpp"
#include "app/src/i18n/translate.hpp"
#include "app/src/jobs/save_job.hpp"
#include "app/tests/app/window_driver.hpp"

#include <fstream>
#include <sys/stat.h>

namespace quorvane::app::app {
namespace {

namespace da = document_actions;
namespace fs = std::filesystem;
using da::AfterSaveAction;
using Kind = dialogs::BlockingDialog::Kind;

// A deferred save that puts itself back each time it is replayed, as one
// whose document stays held does.
void queue_waiting_save(App& app) {
    history::queue_deferred_action(app, history::RunAction{.operation = queue_waiting_save, .save = true});
}

class SaveEntries : public ::testing::Test {
protected:
    quorvane::testing::WindowDriver driver_{"save-entries"};

    App& app() { return driver_.app(); }
    tabs::Tab& tab() { return *app().active_tab; }

    void SetUp() override { driver_.frame(); }

    std::string open_modified(const std::string& name) {
        const std::string path = driver_.write_pdf(name, 3);
        driver_.open(path);
        edit_job_rotation(app(), {0}, 1);
        EXPECT_TRUE(tab().document->modified);
        return path;
    }

    bool settle_save() {
        return driver_.frames_until([&] { return !tab().save_job; });
    }

    static std::string read_file(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
};

TEST_F(SaveEntries, AnUnchangedDocumentIsNotWrittenUnlessAnActionWaitsOnTheSave) {
    const std::string path = driver_.write_pdf("same.pdf", 2);
    driver_.open(path);
    const auto written = fs::last_write_time(path);
    EXPECT_FALSE(da::save_command(app(), AfterSaveAction::None));
    EXPECT_FALSE(tab().save_job);
    EXPECT_TRUE(driver_.dialog_requests().empty());

    // A tab close waiting on the save: the save runs, then the tab closes.
    EXPECT_TRUE(da::save_command(app(), AfterSaveAction::CloseTab));
    ASSERT_TRUE(tab().save_job);
    ASSERT_TRUE(driver_.frames_until([&] { return tabs::find_tab_with_path(app(), path).match == tabs::TabMatch::None; }));
    EXPECT_GE(fs::last_write_time(path), written);
}

TEST_F(SaveEntries, ADocumentWithoutAFileIsSavedAsAndTheChoiceTakesPdf) {
    const std::string source = open_modified("source.pdf");
    tab().document->file_path.reset();
    tab().document->display_name = "Nouveau devis";
    const fs::path chosen = driver_.folder() / "out" / "report";
    fs::create_directories(chosen.parent_path());
    driver_.answer_dialog({chosen});
    EXPECT_TRUE(da::save_command(app(), AfterSaveAction::None));
    ASSERT_EQ(driver_.dialog_requests().size(), 1u);
    const auto& request = driver_.dialog_requests().front();
    EXPECT_EQ(request.kind, file_dialogs::DialogKind::Save);
    EXPECT_EQ(request.title, i18n::tr("file-dialog-save-as"));
    EXPECT_EQ(request.name, std::optional<std::string>("Nouveau devis"));
    EXPECT_EQ(request.filters, std::vector<file_dialogs::FileFilter>{file_dialogs::pdf_filter()});
    ASSERT_TRUE(settle_save());
    EXPECT_EQ(tab().document->file_path, std::optional((chosen.string() + ".pdf")));
    EXPECT_EQ(driver_.rotation_on_disk(chosen.string() + ".pdf", 0), std::optional(1));
    EXPECT_FALSE(fs::exists(chosen)) << "nothing under the bare name";
    EXPECT_EQ(driver_.rotation_on_disk(source, 0), std::optional(0));
    EXPECT_EQ(app().last_dialog_folder, std::optional(chosen.parent_path()));
}

TEST_F(SaveEntries, SaveAsStartsInTheDocumentsFolderWithItsName) {
    const std::string source = open_modified("devis.pdf");
    EXPECT_FALSE(da::open_save_as_dialog(app(), AfterSaveAction::None)) << "cancelled";
    ASSERT_EQ(driver_.dialog_requests().size(), 1u);
    EXPECT_EQ(driver_.dialog_requests()[0].folder, std::optional(fs::path(source).parent_path()));
    EXPECT_EQ(driver_.dialog_requests()[0].name, std::optional<std::string>("devis.pdf"));
    EXPECT_FALSE(tab().save_job);
    EXPECT_TRUE(tab().document->modified);
}

TEST_F(SaveEntries, ANameWithAnotherExtensionIsWrittenAsItStands) {
    open_modified("a.pdf");
    const fs::path chosen = driver_.folder() / "report.txt";
    std::ofstream(chosen) << "old";
    driver_.answer_dialog({chosen});
    EXPECT_TRUE(da::open_save_as_dialog(app(), AfterSaveAction::None));
    EXPECT_FALSE(app().blocking_dialog) << "the chooser asked already";
    ASSERT_TRUE(settle_save());
    EXPECT_EQ(driver_.rotation_on_disk(chosen.string(), 0), std::optional(1));
}

TEST_F(SaveEntries, AnExistingFileUnderTheCompletedNameIsAskedAbout) {
    open_modified("a.pdf");
    const fs::path existing = driver_.folder() / "report.pdf";
    std::ofstream(existing) << "keep me";
    for (const bool replace : {false, true}) {
        driver_.answer_dialog({driver_.folder() / "report"});
        EXPECT_TRUE(da::open_save_as_dialog(app(), AfterSaveAction::None));
        ASSERT_TRUE(app().blocking_dialog);
        EXPECT_EQ(app().blocking_dialog->kind, Kind::SaveReplace);
        EXPECT_EQ(app().blocking_dialog->path, std::optional(existing));
        EXPECT_FALSE(tab().save_job) << "nothing written before the answer";
        dialogs::answer_save_replace(app(), replace);
        EXPECT_FALSE(app().blocking_dialog);
        ASSERT_TRUE(settle_save());
        if (!replace) {
            EXPECT_EQ(read_file(existing), "keep me");
        }
    }
    EXPECT_EQ(driver_.rotation_on_disk(existing.string(), 0), std::optional(1));
    EXPECT_EQ(tab().document->file_path, std::optional(existing.string()));
}

TEST_F(SaveEntries, ASaveAsksWhileATextEditIsAppliedWaitsForItsEnd) {
    const std::string path = open_modified("typing.pdf");
    app().pointer_interaction.kind = PointerInteraction::Kind::TextEdit;
    EXPECT_TRUE(da::save_command(app(), AfterSaveAction::None));
    EXPECT_EQ(app().save_waits_for_edit, 1);
    EXPECT_FALSE(tab().save_job);
    driver_.frame();
    EXPECT_TRUE(app().pending_save_request) << "still parked while the edit runs";

    // A later request replaces the parked one.
    driver_.answer_dialog({driver_.folder() / "renamed.pdf"});
    EXPECT_TRUE(da::open_save_as_dialog(app(), AfterSaveAction::None));
    EXPECT_EQ(app().pending_save_request, (da::PendingSaveRequest{.kind = da::SaveKind::SaveAs}));
    EXPECT_TRUE(driver_.dialog_requests().empty());

    end_pointer_interaction(app());
    EXPECT_EQ(app().save_waits_for_edit, 0);
    driver_.frame();
    EXPECT_FALSE(app().pending_save_request);
    EXPECT_EQ(driver_.dialog_requests().size(), 1u);
    ASSERT_TRUE(settle_save());
    EXPECT_EQ(driver_.rotation_on_disk((driver_.folder() / "renamed.pdf").string(), 0), std::optional(1));
    EXPECT_EQ(driver_.rotation_on_disk(path, 0), std::optional(0));
}

TEST_F(SaveEntries, AnEndedTextEditDoesNotHoldTheSave) {
    const std::string path = open_modified("done.pdf");
    app().pointer_interaction = PointerInteraction{.kind = PointerInteraction::Kind::TextEdit, .finished = true};
    EXPECT_TRUE(da::save_command(app(), AfterSaveAction::None));
    EXPECT_FALSE(app().pending_save_request);
    ASSERT_TRUE(settle_save());
    EXPECT_EQ(driver_.rotation_on_disk(path, 0), std::optional(1));
}

TEST_F(SaveEntries, ASaveDeferredInTheQueueRefusesSaveButNotSaveAs) {
    open_modified("queued.pdf");
    queue_waiting_save(app());
    EXPECT_TRUE(da::deferred_save_queued(tab()));
    EXPECT_FALSE(da::save_command(app(), AfterSaveAction::CloseTab));
    EXPECT_TRUE(driver_.dialog_requests().empty());
    EXPECT_FALSE(da::open_save_as_dialog(app(), AfterSaveAction::None)) << "asked, then cancelled";
    EXPECT_EQ(driver_.dialog_requests().size(), 1u);
}

TEST_F(SaveEntries, ACancelledDialogDropsTheActionAndTheCloseWaitingOnIt) {
    open_modified("keep-open.pdf");
    tab().document->file_path.reset();
    const std::uint64_t id = tab().id;
    da::run_file_action(app(), da::FileAction{.kind = da::FileAction::Kind::CloseTab}, driver_.harness().ctx());
    ASSERT_TRUE(app().blocking_dialog);
    dialogs::answer_unsaved_changes(app(), dialogs::UnsavedAnswer::Save, driver_.harness().ctx());
    EXPECT_EQ(driver_.dialog_requests().size(), 1u);
    EXPECT_FALSE(tab().after_job_action);
    for (int i = 0; i < 5; ++i) {
        driver_.frame();
    }
    EXPECT_EQ(tab().id, id) << "the tab stays open";
    EXPECT_TRUE(tab().document);
}

TEST_F(SaveEntries, TheActionIsCarriedThroughSaveAsToTheSavedFile) {
    open_modified("close-after.pdf");
    tab().document->file_path.reset();
    const fs::path chosen = driver_.folder() / "closed.pdf";
    driver_.answer_dialog({chosen});
    da::run_file_action(app(), da::FileAction{.kind = da::FileAction::Kind::CloseTab}, driver_.harness().ctx());
    dialogs::answer_unsaved_changes(app(), dialogs::UnsavedAnswer::Save, driver_.harness().ctx());
    EXPECT_EQ(tab().after_job_action, std::optional(da::FileAction{.kind = da::FileAction::Kind::CloseTab}));
    ASSERT_TRUE(driver_.frames_until([&] { return !tab().document; })) << "the tab closed after the save";
    EXPECT_EQ(driver_.rotation_on_disk(chosen.string(), 0), std::optional(1));
}

// Bytes that do not read back as the document never replace the file: the
// file stays as it was, the document keeps its changes, and the close that
// waited on the save does not happen.
TEST_F(SaveEntries, ASaveThatDoesNotReopenLeavesTheOldFileUntouched) {
    const std::string path = open_modified("precious.pdf");
    const std::string before = read_file(path);
    const auto broken_bytes = [](const core::image_edit::purge::DocumentSaveRequest&)
        -> std::expected<core::image_edit::purge::DocumentSaveBytes, core::error::CoreError> {
        core::image_edit::purge::DocumentSaveBytes out;
        const std::string text = "%PDF-1.7\n1 0 obj << /Type /Catalog >> endobj\ntrailer << /Root 1 0 R >>\n%%EOF\n";
        out.bytes.assign(text.begin(), text.end());
        return out;
    };
    tab().after_job_action = da::FileAction{.kind = da::FileAction::Kind::CloseTab};
    tab().save_job = jobs::spawn_save_job(
        *tab().document, path, false, jobs::SaveFollowUp::None, app().repaint_handle,
        [&](const core::image_edit::purge::DocumentSaveRequest& request, const fs::path& target) {
            return core::document::save_document_atomically(request, target, broken_bytes);
        });
    ASSERT_TRUE(settle_save());
    EXPECT_EQ(read_file(path), before);
    ASSERT_TRUE(tab().document) << "the tab did not close";
    EXPECT_TRUE(tab().document->modified);
    EXPECT_FALSE(tab().after_job_action);
    ASSERT_FALSE(app().toasts.shown.empty());
    EXPECT_EQ(app().toasts.shown.back().kind, ToastKind::Error);
    std::size_t leftovers = 0;
    for (const auto& entry : fs::directory_iterator(driver_.folder())) {
        leftovers += entry.path().filename().string().starts_with(".~quorvane") ? 1 : 0;
    }
    EXPECT_EQ(leftovers, 0u) << "no temporary file left beside it";
}

TEST_F(SaveEntries, SaveCopyWritesElsewhereAndKeepsTheDocumentsFile) {
    const std::string path = open_modified("original.pdf");
    const fs::path copy = driver_.folder() / "copy.pdf";
    driver_.answer_dialog({copy});
    EXPECT_TRUE(da::start_save_copy_dialog(app()));
    ASSERT_TRUE(settle_save());
    EXPECT_EQ(driver_.rotation_on_disk(copy.string(), 0), std::optional(1));
    EXPECT_EQ(tab().document->file_path, std::optional(path));
    EXPECT_TRUE(tab().document->modified);
}

TEST_F(SaveEntries, OpenAsksThroughTheDocumentDialog) {
    const std::string path = driver_.write_pdf("chosen.pdf", 2);
    driver_.answer_dialog({path});
    da::run_file_action(app(), da::FileAction{.kind = da::FileAction::Kind::Open}, driver_.harness().ctx());
    ASSERT_EQ(driver_.dialog_requests().size(), 1u);
    EXPECT_EQ(driver_.dialog_requests()[0].kind, file_dialogs::DialogKind::One);
    EXPECT_EQ(driver_.dialog_requests()[0].filters, file_dialogs::document_filters());
    EXPECT_TRUE(driver_.frames_until([&] { return tab().document != nullptr; }));
    EXPECT_EQ(tab().document->file_path, std::optional(path));
}

} // namespace
} // namespace quorvane::app::app
