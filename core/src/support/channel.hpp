// A channel with many senders and one receiver, for results that worker
// threads hand back to the thread that owns the state.
// The channel closes when the last Sender is gone: recv then answers nothing
// once the queue is drained. The receiver going away makes send answer false.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

namespace quorvane::core::support {

namespace detail {

template <class T>
struct ChannelState {
    std::mutex mutex{};
    std::condition_variable ready{};
    std::deque<T> queue{};
    std::size_t senders = 0;
    bool receiver_alive = true;
};

} // namespace detail

template <class T>
class Sender {
public:
    explicit Sender(std::shared_ptr<detail::ChannelState<T>> state)
        : state_(std::move(state)) {
        std::lock_guard lock(state_->mutex);
        ++state_->senders;
    }
    Sender(const Sender& other)
        : Sender(other.state_) {}
    Sender(Sender&& other) noexcept
        : state_(std::move(other.state_)) {}
    Sender& operator=(Sender other) noexcept {
        std::swap(state_, other.state_);
        return *this;
    }
    ~Sender() { release(); }

    // Queues the value; false when the receiver is gone (the value is dropped).
    bool send(T value) const {
        {
            std::lock_guard lock(state_->mutex);
            if (!state_->receiver_alive) {
                return false;
            }
            state_->queue.push_back(std::move(value));
        }
        state_->ready.notify_one();
        return true;
    }

private:
    void release() noexcept {
        if (!state_) {
            return;
        }
        bool last = false;
        {
            std::lock_guard lock(state_->mutex);
            last = --state_->senders == 0;
        }
        if (last) {
            state_->ready.notify_all();
        }
        state_.reset();
    }

    std::shared_ptr<detail::ChannelState<T>> state_;
};

enum class RecvError { Empty, Closed, Timeout };

template <class T>
class Receiver {
public:
    explicit Receiver(std::shared_ptr<detail::ChannelState<T>> state)
        : state_(std::move(state)) {}
    Receiver(Receiver&&) noexcept = default;
    Receiver& operator=(Receiver&&) noexcept = default;
    Receiver(const Receiver&) = delete;
    Receiver& operator=(const Receiver&) = delete;
    ~Receiver() {
        if (state_) {
            std::lock_guard lock(state_->mutex);
            state_->receiver_alive = false;
            state_->queue.clear();
        }
    }

    // Never waits: the next value, or nothing when the queue is empty.
    std::optional<T> try_recv() const {
        std::lock_guard lock(state_->mutex);
        return pop_locked();
    }

    // Why try_recv found nothing: Empty while senders remain, else Closed.
    [[nodiscard]] bool is_closed() const {
        std::lock_guard lock(state_->mutex);
        return state_->queue.empty() && state_->senders == 0;
    }

    // Waits for the next value; nothing once every sender is gone and the queue is drained.
    std::optional<T> recv() const {
        std::unique_lock lock(state_->mutex);
        state_->ready.wait(lock, [&] { return !state_->queue.empty() || state_->senders == 0; });
        return pop_locked();
    }

    // As recv, giving up after the timeout.
    template <class Rep, class Period>
    std::optional<T> recv_for(std::chrono::duration<Rep, Period> timeout) const {
        std::unique_lock lock(state_->mutex);
        state_->ready.wait_for(
            lock, timeout, [&] { return !state_->queue.empty() || state_->senders == 0; });
        return pop_locked();
    }

private:
    std::optional<T> pop_locked() const {
        if (state_->queue.empty()) {
            return std::nullopt;
        }
        std::optional<T> value(std::move(state_->queue.front()));
        state_->queue.pop_front();
        return value;
    }

    std::shared_ptr<detail::ChannelState<T>> state_;
};

template <class T>
std::pair<Sender<T>, Receiver<T>> channel() {
    auto state = std::make_shared<detail::ChannelState<T>>();
    return {Sender<T>(state), Receiver<T>(state)};
}

} // namespace quorvane::core::support
