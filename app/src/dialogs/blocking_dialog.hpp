// The one dialog shown over the window and blocking it: while it is there
// the main window takes no window-level input and the close and save
// sequences over tabs do not advance.
#pragma once

#include <cstdint>
#include <filesystem>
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
        // The file changed on disk while a save was prepared.
        FileChangedOnDisk,
        // Files dropped on the window, waiting for what to do with them.
        DroppedFiles,
        // A path to save the document to (it has no file yet).
        SavePath,
        // A path of a document to open.
        OpenPath,
        // A plain message with one button.
        Message,
        // Several of the tabs asked to close hold modified documents: go
        // through them one at a time, or close nothing.
        CloseSeveralModified,
    };
    Kind kind = Kind::Message;
    // UnsavedChanges, SavePath: the tab asked about; UnsavedChanges: whether
    // the answer goes on with the quit (else with the tab's close).
    std::uint64_t tab_id = 0;
    bool for_quit = false;
    // OpenPassword: the path, the password typed so far, and whether the
    // password given with the request was refused. SavePath, OpenPath: the
    // path typed so far.
    std::optional<std::filesystem::path> path{};
    std::string typed_password{};
    bool password_refused = false;
    // FileChangedOnDisk: the status the save reported.
    std::uint8_t save_status = 0;
    // DroppedFiles: the paths.
    std::vector<std::filesystem::path> paths{};
    // Message: its text.
    std::string text{};
    // CloseSeveralModified: the tabs asked to close, by id, in order.
    std::vector<std::uint64_t> tab_ids{};
};

} // namespace quorvane::app::dialogs
