#include "app/src/jobs/job_repaint.hpp"

namespace quorvane::app::jobs {

JobRepaintHandle new_job_repaint_handle() {
    return std::make_shared<core::support::Guarded<std::optional<ui::RepaintHandle>>>();
}

void request_repaint_from_job(const JobRepaintHandle& handle) {
    if (!handle) {
        return;
    }
    auto held = handle->lock();
    if (held->has_value()) {
        (*held)->request_repaint();
    }
}

} // namespace quorvane::app::jobs
