// A value that only one thread at a time may touch: the mutex and the value
// live together, and the value is reached only through the guard lock() gives.
#pragma once

#include <mutex>
#include <optional>
#include <utility>

namespace quorvane::core::support {

template <class T>
class Guarded {
public:
    class Guard {
    public:
        Guard(std::unique_lock<std::mutex> lock, T& value)
            : lock_(std::move(lock))
            , value_(&value) {}
        T& operator*() const { return *value_; }
        T* operator->() const { return value_; }

    private:
        std::unique_lock<std::mutex> lock_;
        T* value_;
    };

    Guarded() = default;
    explicit Guarded(T value)
        : value_(std::move(value)) {}
    Guarded(const Guarded&) = delete;
    Guarded& operator=(const Guarded&) = delete;

    [[nodiscard]] Guard lock() { return Guard(std::unique_lock(mutex_), value_); }

    // Non-blocking: a guard when the mutex was free.
    [[nodiscard]] std::optional<Guard> try_lock() {
        std::unique_lock<std::mutex> lock(mutex_, std::try_to_lock);
        if (!lock.owns_lock()) {
            return std::nullopt;
        }
        return Guard(std::move(lock), value_);
    }

private:
    std::mutex mutex_{};
    T value_{};
};

} // namespace quorvane::core::support
