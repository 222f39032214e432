// The threads of background jobs. A job runs on a named thread of its own,
// posts its result on a reply channel and sets a shared done flag. A job
// whose owner lost interest (its tab closed, a newer request replaced it) is
// told to stop through its stop flag and its thread goes to a reaper, which
// joins it once it has finished; nothing on the interface thread waits for a
// job that is still working, and no thread outlives the window.
#pragma once

#include <atomic>
#include <expected>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace quorvane::app::jobs {

using StopFlag = std::shared_ptr<std::atomic<bool>>;
using DoneFlag = std::shared_ptr<std::atomic<bool>>;

struct JobThread {
    std::jthread thread{}; // not joinable when the job ran on the caller's thread
    DoneFlag done = std::make_shared<std::atomic<bool>>(false);
};

// Starts `body` on the thread `name`; `done` is set when the body returns
// (also after an internal fault, which the body itself turns into its
// result). When the system refuses a thread, logs "thread d'arrière-plan
// impossible à créer : {}" (target quorvane_app::jobs) and runs the body here.
JobThread spawn_job_thread(std::string name, std::function<void()> body);

// How a job's thread is made: core::support::spawn_named, or a stand-in
// that refuses (to exercise the refusal).
using ThreadStarter =
    std::function<std::expected<std::jthread, std::string>(std::string, std::function<void()>)>;

// Starts `body` on the thread `name` as spawn_job_thread does, but when the
// system refuses the thread the body is dropped without running: the error
// line is logged and `fault` runs here at once (it posts the job's fault
// value). `done` is set in both cases.
JobThread spawn_job_thread_or_fault(
    std::string name, std::function<void()> body, std::function<void()> fault, const ThreadStarter& starter = {});

// Threads of abandoned jobs, joined once done, and all joined (waiting) when
// the reaper goes away.
class ThreadReaper {
public:
    ThreadReaper() = default;
    ThreadReaper(const ThreadReaper&) = delete;
    ThreadReaper& operator=(const ThreadReaper&) = delete;
    ThreadReaper(ThreadReaper&&) noexcept = default;
    ThreadReaper& operator=(ThreadReaper&&) noexcept = default;
    ~ThreadReaper() = default; // the jthreads join

    void adopt(JobThread thread);
    // Joins the finished ones; the number still running.
    std::size_t reap();
    [[nodiscard]] std::size_t size() const { return threads_.size(); }

private:
    std::vector<JobThread> threads_{};
};

} // namespace quorvane::app::jobs
