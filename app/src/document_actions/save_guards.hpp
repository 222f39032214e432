// The checks a save passes before anything is written, each of which may
// put a question to the user in its place: redaction marks that are not
// applied, required form fields left empty, and a hybrid XFA form whose XFA
// data would keep the old values. Each reads only what the tab knows.
#pragma once

#include "app/src/app/tabs/save_checks.hpp"
#include "app/src/document_actions/save_kinds.hpp"

#include <cstdint>
#include <optional>

namespace quorvane::app::app {
struct App;
namespace tabs {
struct Tab;
}
} // namespace quorvane::app::app

namespace quorvane::app::document_actions {

// The redaction marks known in the tab's pages.
[[nodiscard]] std::uint64_t redaction_mark_count(const app::tabs::SaveChecks& checks);

// Marks would be lost unapplied: while some pages' annotations are still
// being read, any known mark or an annotation operation in flight counts;
// once all are read, marks count unless the user kept exactly that many.
// Marks applied for the document of `document_serial` never count.
[[nodiscard]] bool redaction_guard_needed(const app::tabs::SaveChecks& checks, std::uint64_t document_serial);

// A required signature field whose first shown widget belongs to a field
// the tab does not know as signed (with none known, any such field); a
// field with no shown widget is not pending.
[[nodiscard]] bool required_signature_field_pending(
    const app::tabs::SaveChecks& checks, const core::forms::FormFieldInfo& field);

// A required field left empty: a value field that is not read-only, shown
// (or without widgets) and whose value is empty, or an unsigned signature.
[[nodiscard]] bool required_field_is_empty(
    const app::tabs::SaveChecks& checks, const core::forms::FormFieldInfo& field);

// The index of the first required field left empty, when a field was filled
// in the tab and the user did not choose to save anyway.
[[nodiscard]] std::optional<std::size_t> first_empty_required_field(const app::tabs::SaveChecks& checks);

// A hybrid XFA document with something to save (unsaved changes, or work on
// it in flight) whose question is unanswered in this tab.
[[nodiscard]] bool xfa_save_question_due(const app::tabs::Tab& tab);

// Runs the checks in order for a save of `kind` (a copy skips the required
// fields); the first that finds something opens its question with `after`
// and `kind` to resume. True when a question opened.
bool ask_before_saving(app::App& app, SaveKind kind, AfterSaveAction after);

// The answer to one of those questions: going on sets the tab's flag that
// the question asks about and resumes the save; otherwise nothing is saved
// and a close or quit waiting on the save stops.
void answer_save_question(app::App& app, bool go_on);

} // namespace quorvane::app::document_actions
