// The one dialog shown over the window and blocking it: while it is there
// the main window takes no window-level input and the close and save
// sequences over tabs do not advance.
#pragma once

#include "app/src/dialogs/form_question.hpp"
#include "core/src/form_script/ui_effects.hpp"
#include "app/src/document_actions/file_action.hpp"
#include "app/src/document_actions/save_kinds.hpp"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quorvane::app::dialogs {

struct BlockingDialog {
    enum class Kind : std::uint8_t {
        // A tab's document has unsaved changes and its close, or the quit,
        // waits for the user: save, discard or cancel.
        UnsavedChanges,
        // A document needs a password to open.
        OpenPassword,
        // A save over the document's file found it changed by somebody
        // else, and wrote nothing: write over it, save elsewhere, or leave.
        FileChangedOnDisk,
        // Files dropped on the window, waiting for what to do with them.
        DroppedFiles,
        // A plain message with one button.
        Message,
        // Several of the tabs asked to close hold modified documents: go
        // through them one at a time, or close nothing.
        CloseSeveralModified,
        // Save as (or a copy) to a path that got ".pdf" added and names a
        // file that exists: replace it or not.
        SaveReplace,
        // Questions before a save, which resume it when the user goes on:
        // redaction marks not applied, required fields left empty, a hybrid
        // XFA form whose XFA data would keep the old values.
        RedactionGuard,
        RequiredFields,
        XfaHybrid,
        // A form script asks the user a question.
        FormQuestion,
        // A reset of the form fields of a signed document waits for the
        // user's consent (the reset breaks the signature).
        ResetSignedForm,
        // A save over the document's file found it removed from its folder,
        // and wrote nothing: write it again, save elsewhere, or leave.
        GoneFromDisk,
        // Quitting with several modified documents: save them all, quit
        // without saving, or stay.
        QuitSeveralModified,
        // Saving over a signed file would break or change what its signature
        // covers: save over it anyway, or not.
        SignedSave,
    };
    Kind kind = Kind::Message;
    // The tab asked about (unsaved changes, the questions of a save);
    // UnsavedChanges: whether the answer goes on with the quit (else with
    // the tab's close).
    std::uint64_t tab_id = 0;
    bool for_quit = false;
    // OpenPassword: the path, the password typed so far, and whether the
    // password given with the request was refused.
    std::optional<std::filesystem::path> path{};
    std::string typed_password{};
    bool password_refused = false;
    // DroppedFiles: the paths.
    std::vector<std::filesystem::path> paths{};
    // Message: its text.
    std::string text{};
    // CloseSeveralModified: the tabs asked to close, by id, in order.
    std::vector<std::uint64_t> tab_ids{};
    // SaveReplace (with `path`) and the questions before a save: what runs
    // after the save; SaveReplace: whether a copy is written.
    document_actions::AfterSaveAction after_save = document_actions::AfterSaveAction::None;
    bool copy = false;
    // The questions before a save: the save to resume (with `after_save`).
    document_actions::SaveKind save_kind = document_actions::SaveKind::Save;
    // FormQuestion: the question, the answers so far and what runs again.
    std::shared_ptr<FormQuestionRecord> form_question{};
    // ResetSignedForm: the reset to run once the user agrees.
    std::shared_ptr<core::form_script::FormResetRequest> reset_request{};
    // RedactionGuard asked by a close or a quit: the action it carries, run
    // again (with its remaining checks) when the user keeps the marks.
    std::optional<document_actions::FileAction> file_action{};
};

} // namespace quorvane::app::dialogs
