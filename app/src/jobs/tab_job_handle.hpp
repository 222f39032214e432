// What a tab keeps of one background job of its document: the receiving end
// of the job's channel, when it started, and its stop flag. The job raises
// the flag once its message is in the channel, and the interface thread
// raises it when it gives the job up; a raised flag therefore means that the
// message, if any, is already waiting and one read without waiting finds it.
#pragma once

#include "app/src/jobs/job_thread.hpp"
#include "core/src/support/channel.hpp"

#include <atomic>
#include <chrono>
#include <memory>

namespace quorvane::app::jobs {

template <class Message>
struct TabJobHandle {
    core::support::Receiver<Message> receiver;
    std::chrono::steady_clock::time_point started{};
    StopFlag stop = std::make_shared<std::atomic<bool>>(false);
    // The job's thread, handed to the window's reaper when the handle goes
    // while the job still runs (not joinable when no thread could be made).
    JobThread thread{};
};

} // namespace quorvane::app::jobs
