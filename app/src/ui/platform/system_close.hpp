// SIGTERM as the system's request that the program end. The signal handler
// sets a flag and posts a semaphore; a watcher thread wakes the window's
// loop, and the loop reads the flag itself, so a request is seen by the very
// next frame even when the watcher thread has not run yet. One watcher at a
// time; the previous handler comes back when it goes.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

namespace quorvane::app::ui::platform {

class SystemCloseWatcher {
public:
    // `wake` is called on the watcher thread after each request.
    explicit SystemCloseWatcher(std::function<void()> wake);
    SystemCloseWatcher(const SystemCloseWatcher&) = delete;
    SystemCloseWatcher& operator=(const SystemCloseWatcher&) = delete;
    ~SystemCloseWatcher();
    // Whether a request came since the last call (and forgets it). Always
    // false for a watcher that is not installed.
    bool take_request();
    [[nodiscard]] bool has_request() const;
    [[nodiscard]] bool installed() const { return installed_; }

private:
    std::function<void()> wake_;
    std::atomic<bool> stopping_{false};
    bool installed_ = false;
    std::jthread thread_;
};

} // namespace quorvane::app::ui::platform
