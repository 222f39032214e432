// The handle through which a background job wakes the window. It is made
// before the window's context exists (the application state is built first)
// and the frame attaches the context later; a request made before that is
// simply not delivered, the first frame runs anyway.
#pragma once

#include "app/src/ui/repaint.hpp"

#include <chrono>
#include <memory>
#include <mutex>
#include <optional>

namespace quorvane::app::jobs {

struct RepaintSlot {
    std::mutex mutex{};
    std::optional<ui::RepaintHandle> context{};
};

// Copyable; every copy reaches the same slot.
struct JobRepaintHandle {
    std::shared_ptr<RepaintSlot> slot = std::make_shared<RepaintSlot>();
};

// Gives the handle the window's repaint target (done by the frame).
void attach_repaint_context(const JobRepaintHandle& handle, ui::RepaintHandle context);

// Asks the window for a repaint when a context is attached; otherwise nothing.
void request_repaint_from_job(const JobRepaintHandle& handle);

// As request_repaint_from_job, for a frame no later than `delay` from now.
void request_repaint_from_job_after(const JobRepaintHandle& handle, std::chrono::nanoseconds delay);

} // namespace quorvane::app::jobs
