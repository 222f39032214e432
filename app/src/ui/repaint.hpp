// Repaint requests that any thread may make. Workers hold a RepaintHandle;
// a request sets the time of the next frame and wakes the window's loop,
// which otherwise sleeps until input arrives.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

namespace quorvane::app::ui {

class RepaintSignal {
public:
    using Clock = std::chrono::steady_clock;

    // The next frame should run no later than `delay` from now.
    void request_after(std::chrono::nanoseconds delay);
    // The earliest requested time, taken out (the request is then served).
    std::optional<Clock::time_point> take_deadline();
    // As take_deadline, only when it is not later than `now`; a request for a
    // later time stays.
    std::optional<Clock::time_point> take_deadline_if_due(Clock::time_point now);
    [[nodiscard]] std::optional<Clock::time_point> deadline() const;
    // Called (outside the lock) after each request that moved the deadline
    // earlier: the runner wakes its loop from there.
    void set_waker(std::function<void()> waker);

private:
    mutable std::mutex mutex_;
    std::optional<Clock::time_point> deadline_;
    std::shared_ptr<const std::function<void()>> waker_;
};

// Copyable and usable from any thread.
class RepaintHandle {
public:
    RepaintHandle() = default;
    explicit RepaintHandle(std::shared_ptr<RepaintSignal> signal)
        : signal_(std::move(signal)) {}
    void request_repaint() const { request_repaint_after(std::chrono::nanoseconds{0}); }
    void request_repaint_after(std::chrono::nanoseconds delay) const {
        if (signal_) {
            signal_->request_after(delay);
        }
    }
    [[nodiscard]] bool is_attached() const { return signal_ != nullptr; }

private:
    std::shared_ptr<RepaintSignal> signal_;
};

} // namespace quorvane::app::ui
