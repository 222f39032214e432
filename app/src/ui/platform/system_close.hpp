// SIGTERM as the system's request that the program end. The signal handler
// only posts a semaphore; a watcher thread turns that into a flag and wakes
// the window's loop. One watcher at a time; the previous handler comes back
// when it goes.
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
    // Whether a request came since the last call (and forgets it).
    bool take_request() { return requested_.exchange(false); }
    [[nodiscard]] bool has_request() const { return requested_.load(); }
    [[nodiscard]] bool installed() const { return installed_; }

private:
    std::function<void()> wake_;
    std::atomic<bool> requested_{false};
    std::atomic<bool> stopping_{false};
    bool installed_ = false;
    std::jthread thread_;
};

} // namespace quorvane::app::ui::platform
