// The form-question dialog: a form script's question under
// "form-question-title", with a field for the answer. Answering runs what
// asked again with the answer appended; closing without an answer leaves the
// field as it is and says so.
#pragma once

#include <string>

namespace quorvane::app::ui {
class Context;
class Ui;
} // namespace quorvane::app::ui
namespace quorvane::app::app {
struct App;
}

namespace quorvane::app::dialogs {

// The dialog's content; true when the user cancelled.
bool show_form_question_dialog(app::App& app, ui::Context& ctx, ui::Ui& ui);

// The dialog closed without an answer: "form-question-cancelled-toast".
void form_question_cancelled(app::App& app);

// Closes the dialog and runs its origin again with `answer` appended to the
// answers, on the tab that asked (nothing when that tab is no longer the
// active one).
void answer_form_question(app::App& app, std::string answer);

} // namespace quorvane::app::dialogs
