#include "app/src/jobs/job_thread.hpp"

#include "core/src/support/logging.hpp"
#include "core/src/support/thread.hpp"

#include <algorithm>

namespace quorvane::app::jobs {

JobThread spawn_job_thread(std::string name, std::function<void()> body) {
    JobThread job;
    auto run = [done = job.done, body = std::move(body)] {
        body();
        done->store(true);
    };
    auto thread = core::support::spawn_named(std::move(name), run);
    if (thread) {
        job.thread = std::move(*thread);
    } else {
        core::support::logger("quorvane_app::jobs")
            ->error("thread d'arrière-plan impossible à créer : {}", thread.error());
        run();
    }
    return job;
}

JobThread spawn_job_thread_or_fault(
    std::string name, std::function<void()> body, std::function<void()> fault, const ThreadStarter& starter) {
    JobThread job;
    auto run = [done = job.done, body = std::move(body)] {
        body();
        done->store(true);
    };
    auto thread = starter ? starter(std::move(name), std::move(run)) : core::support::spawn_named(std::move(name), std::move(run));
    if (thread) {
        job.thread = std::move(*thread);
        return job;
    }
    core::support::logger("quorvane_app::jobs")->error("thread d'arrière-plan impossible à créer : {}", thread.error());
    fault();
    job.done->store(true);
    return job;
}

void ThreadReaper::adopt(JobThread thread) {
    if (thread.thread.joinable()) {
        threads_.push_back(std::move(thread));
    }
    reap();
}

std::size_t ThreadReaper::reap() {
    std::erase_if(threads_, [](JobThread& job) {
        if (!job.done->load()) {
            return false;
        }
        job.thread.join();
        return true;
    });
    return threads_.size();
}

} // namespace quorvane::app::jobs
