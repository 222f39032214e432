// The results of the file panels' background work, taken once per frame:
// the signature library's change mark, the document queries started once
// the document has been quiet for 150 ms, the replies of finished queries
// handed to the panel or record that asked, and the reply of a certified
// signing. Interface thread only; nothing here waits for a job.
#pragma once

#include "app/src/file_tools/document_command.hpp"
#include "app/src/file_tools/document_query.hpp"
#include "app/src/jobs/certified_signing_job.hpp"

#include <chrono>

namespace quorvane::app::ui {
class Context;
}

namespace quorvane::app::app {

struct App;

// The quiet time after a change of the document under the panels.
inline constexpr std::chrono::milliseconds document_query_quiet_time{150};

void process_file_panel_results(App& app, ui::Context& ctx);

// The document under the panels changed: no queued query starts before
// now + 150 ms.
void invalidate_file_panels(App& app);

// The App's document readers (print, export and the like, launched since the
// last hand-over) join the active tab's list, after the tab's readers that
// have finished were released.
void hand_reader_jobs_to_active_tab(App& app);

// After the document under the panels changed or was replaced: the readers
// are handed to the active tab, queued queries wait until 150 ms after now,
// and what the panels read of the previous document goes (running queries
// abandoned, their replies dropped).
void reset_file_panels_for_document(App& app);

// A query asked by a panel: started at once, or queued while the document
// is not quiet yet (a query whose kind is queued already is dropped). Edit
// commands are not taken here.
void request_document_query(App& app, const file_tools::DocumentCommand& command);

// Starts a query job on the active document (nothing without one).
void spawn_file_read_job(App& app, const file_tools::DocumentCommand& command);

// Hands one reply to the panel or record that takes it, with its toasts.
void apply_document_query_reply(App& app, file_tools::DocumentQueryReply reply);

// The end of a certified signing: the toast of the signed copy and its
// opening, or the failure report.
void apply_certified_signing_reply(App& app, jobs::CertifiedSigningReply reply);

} // namespace quorvane::app::app
