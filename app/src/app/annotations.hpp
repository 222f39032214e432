// The frame's side of a tab's annotation executor, the thread "annotations"
// that applies the tab's annotation operations off the interface thread:
// started the first time the tab is processed with a document, its replies
// taken and failures reported, and the next queued operation handed over
// while nothing else holds the document, one request at a time.
//
// Reduced: left out until the annotation tools come
// - the page annotation lists (loading, generations, redaction marks) and
//   the pages awaiting their textures;
// - batches with a result record and their toasts, parked batches;
// - the writer that changes the document: the thread answers every
//   operation as not applied, which is reported as a failure.
#pragma once

#include "app/src/annotate/annotation_op.hpp"

#include <vector>

namespace quorvane::app::ui {
class Context;
}

namespace quorvane::app::app {

struct App;

void run_annotation_executor(App& app, ui::Context& ctx);

// Queues one batch of annotation operations on the active tab. A document
// that forbids annotation changes drops the kinds that would change it,
// with the toast that says so; the style notice changes nothing here.
void submit_annotation_ops(App& app, std::vector<annotate::AnnotationOp> ops);

} // namespace quorvane::app::app
