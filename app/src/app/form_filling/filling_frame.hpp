// The form-filling view's part of the frame update: before the pages are
// drawn, the field list follows the document; after, the widgets clicked
// become fills or open the text editor, the editor is shown over its widget,
// the fills are dispatched and the form scripts' effects carried out.
#pragma once

namespace quorvane::app::ui {
class Context;
}
namespace quorvane::app::app {
struct App;
}

namespace quorvane::app::app::form_filling {

// The form mode is filling the active tab's document (a document is shown
// and the form design is closed).
[[nodiscard]] bool form_filling_active(const App& app);

// Before the pages: the field list read again when the document changed
// (while filling, or once a field was filled, for the checks of a save). An
// editor left open when filling stops is committed.
void prepare_form_filling(App& app);

// After the pages.
void run_form_filling(App& app, ui::Context& ctx);

} // namespace quorvane::app::app::form_filling
