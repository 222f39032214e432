// The values that travel with a save request: what runs once the save has
// succeeded, and which save flow a parked request or a question resumes.
#pragma once

#include <cstdint>

namespace quorvane::app::document_actions {

// Carried unchanged through every save entry and question, dropped when the
// flow ends without saving.
enum class AfterSaveAction : std::uint8_t { None, CloseTab, Quit };

enum class SaveKind : std::uint8_t { Save = 0, SaveAs = 1, SaveCopy = 2 };

// A save asked for while a text edit was still being applied; the action
// is carried for save and save as only.
struct PendingSaveRequest {
    SaveKind kind = SaveKind::Save;
    AfterSaveAction after = AfterSaveAction::None;
    friend bool operator==(const PendingSaveRequest&, const PendingSaveRequest&) = default;
};

} // namespace quorvane::app::document_actions
