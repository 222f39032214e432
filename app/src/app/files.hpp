// The replies of the document-file jobs of the tab in the active position
// (the active tab, or a background tab standing in for its turn): its open
// job, then its save job. A successful save waits in its job until the
// document is no longer shared; a failed one is reported at once and keeps
// the tab and its changes as they were.
#pragma once

namespace quorvane::app::ui {
class Context;
}

namespace quorvane::app::app {

struct App;

void process_document_files(App& app, ui::Context& ctx);

// The save reply of the active tab, when it has come and can be applied.
void apply_save_result(App& app, ui::Context& ctx);

} // namespace quorvane::app::app
