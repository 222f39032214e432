#include "app/src/ui/repaint.hpp"

#include <algorithm>
#include <utility>

namespace quorvane::app::ui {

void RepaintSignal::request_after(std::chrono::nanoseconds delay) {
    const Clock::time_point when = Clock::now() + std::max(delay, std::chrono::nanoseconds{0});
    std::shared_ptr<const std::function<void()>> waker;
    {
        const std::lock_guard lock(mutex_);
        if (deadline_ && *deadline_ <= when) {
            return;
        }
        deadline_ = when;
        waker = waker_;
    }
    if (waker && *waker) {
        (*waker)();
    }
}

std::optional<RepaintSignal::Clock::time_point> RepaintSignal::take_deadline() {
    const std::lock_guard lock(mutex_);
    return std::exchange(deadline_, std::nullopt);
}

std::optional<RepaintSignal::Clock::time_point>
RepaintSignal::take_deadline_if_due(Clock::time_point now) {
    const std::lock_guard lock(mutex_);
    if (deadline_ && *deadline_ <= now) {
        return std::exchange(deadline_, std::nullopt);
    }
    return std::nullopt;
}

std::optional<RepaintSignal::Clock::time_point> RepaintSignal::deadline() const {
    const std::lock_guard lock(mutex_);
    return deadline_;
}

void RepaintSignal::set_waker(std::function<void()> waker) {
    auto shared = std::make_shared<const std::function<void()>>(std::move(waker));
    const std::lock_guard lock(mutex_);
    waker_ = std::move(shared);
}

} // namespace quorvane::app::ui
