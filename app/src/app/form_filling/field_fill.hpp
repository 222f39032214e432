// Filling form fields from the window: each fill of a field is one change
// of the document in the action frame, with its own undo step, and the
// effects the form's scripts ask for follow it. The commit of the text
// editor turns what the user typed into a fill.
#pragma once

#include "app/src/app/form_filling/filling_state.hpp"
#include "app/src/dialogs/form_question.hpp"
#include "app/src/document_actions/field_fill_request.hpp"
#include "core/src/form_script/ui_effects.hpp"

#include <cstdint>
#include <string_view>
#include <vector>

namespace quorvane::app::app {
struct App;
}
namespace quorvane::app::app::tabs {
struct Tab;
}

namespace quorvane::app::app::form_filling {

// The form-fill dispatcher: an event runs the field's actions, every other
// request is a fill with no answers yet. A request made while the document
// is held elsewhere waits in the tab's queue and comes back here.
void dispatch_field_fill(App& app, document_actions::FieldFillRequest request);

// Writes the request into the active document as one undo step ("action-
// fill-field"; failures titled "error-fill-field"), marking the pages of the
// field's widgets. A script's question opens the form-question dialog with
// the request as its origin; the effects of a recorded fill are queued on
// the tab.
void apply_field_fill(
    App& app, document_actions::FieldFillRequest request, core::form_script::ScriptAnswers answers);

// Ends the editing of the field being edited. With `commit`, a typed text
// equal to the remembered one adds the field's name to the editor's names;
// another text that differs from the field's text when the editor opened
// becomes a Text request appended to `out`. Without, the text is dropped.
void close_field_editor(FormFillingState& state, bool commit, std::vector<document_actions::FieldFillRequest>& out);

// Opens the form-question dialog on the active tab's question: the field
// being edited is dropped, the question (its default answer the text to
// start from), the answers so far and the origin are kept by the dialog.
void open_form_script_question(
    App& app,
    core::form_script::ScriptQuestion question,
    core::form_script::ScriptAnswers answers,
    dialogs::FormQuestionOrigin origin);

// Opens the text editor on widget `widget` of the text field `full_name`
// (the editor of another field is committed first, its request made).
// False for a field that is not a fillable text field.
bool open_field_editor(tabs::Tab& tab, std::string_view full_name, std::size_t widget);

// The pages of the widgets of the field named `full_name`, ascending,
// without repetition.
[[nodiscard]] std::vector<std::uint64_t>
field_pages(const std::vector<core::forms::FormFieldInfo>& fields, std::string_view full_name);

} // namespace quorvane::app::app::form_filling
