#include "app/src/jobs/repaint.hpp"

namespace quorvane::app::jobs {

void attach_repaint_context(const JobRepaintHandle& handle, ui::RepaintHandle context) {
    const std::lock_guard guard(handle.slot->mutex);
    handle.slot->context = std::move(context);
}

void request_repaint_from_job(const JobRepaintHandle& handle) {
    request_repaint_from_job_after(handle, std::chrono::nanoseconds{0});
}

void request_repaint_from_job_after(const JobRepaintHandle& handle, std::chrono::nanoseconds delay) {
    std::optional<ui::RepaintHandle> context;
    {
        const std::lock_guard guard(handle.slot->mutex);
        context = handle.slot->context;
    }
    if (context) {
        context->request_repaint_after(delay);
    }
}

} // namespace quorvane::app::jobs
