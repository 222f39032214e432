// The handle through which a worker thread wakes the window: shared between
// a tab and its workers, empty until the window hands over its repaint
// signal (and in tests, where nothing needs waking).
#pragma once

#include "app/src/ui/repaint.hpp"
#include "core/src/support/guarded.hpp"

#include <memory>
#include <optional>

namespace quorvane::app::jobs {

using JobRepaintHandle = std::shared_ptr<core::support::Guarded<std::optional<ui::RepaintHandle>>>;

// A handle with nothing attached yet.
[[nodiscard]] JobRepaintHandle new_job_repaint_handle();

// Asks the window for a new frame when the handle holds its repaint signal.
void request_repaint_from_job(const JobRepaintHandle& handle);

} // namespace quorvane::app::jobs
