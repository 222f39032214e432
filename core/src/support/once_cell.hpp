// Small shared-state helpers: a cell filled at most once, and an atomic
// counter that can move with the object holding it.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <optional>
#include <utility>

namespace quorvane::core::support {

// A value computed at most once. Concurrent fillers wait for the first: the
// filling function runs while the cell's own mutex is held, so it must not
// wait for anything that a thread holding a lock while reading this cell
// could hold (the engine lock taken inside a filler is fine only when every
// filler of the same cell takes it in the same order).
template <class T>
class OnceCell {
public:
    OnceCell() = default;
    OnceCell(const OnceCell&) = delete;
    OnceCell& operator=(const OnceCell&) = delete;

    // A copy of the value when it has been computed; never waits for a filler
    // longer than the filler's own critical section.
    [[nodiscard]] std::optional<T> get() const {
        std::lock_guard lock(mutex_);
        return value_;
    }

    [[nodiscard]] bool is_set() const {
        std::lock_guard lock(mutex_);
        return value_.has_value();
    }

    // The value, computed by `fill` when the cell is still empty.
    template <class F>
    T get_or_init(F&& fill) {
        std::lock_guard lock(mutex_);
        if (!value_) {
            value_.emplace(std::forward<F>(fill)());
        }
        return *value_;
    }

    // Stores `value` unless the cell was filled already; true when stored.
    bool set(T value) {
        std::lock_guard lock(mutex_);
        if (value_) {
            return false;
        }
        value_.emplace(std::move(value));
        return true;
    }

private:
    mutable std::mutex mutex_{};
    std::optional<T> value_{};
};

// A 64-bit atomic counter that the owning handle can be moved with (the move
// takes the value; a counter is never moved while another thread uses it,
// since the handle is used by one thread at a time).
class MovableCounter {
public:
    MovableCounter() = default;
    MovableCounter(MovableCounter&& other) noexcept
        : value_(other.value_.load(std::memory_order_acquire)) {}
    MovableCounter& operator=(MovableCounter&& other) noexcept {
        value_.store(other.value_.load(std::memory_order_acquire), std::memory_order_release);
        return *this;
    }
    MovableCounter(const MovableCounter&) = delete;
    MovableCounter& operator=(const MovableCounter&) = delete;

    [[nodiscard]] std::uint64_t load() const { return value_.load(std::memory_order_acquire); }
    // Adds 1; returns the new value.
    std::uint64_t increment() { return value_.fetch_add(1, std::memory_order_acq_rel) + 1; }

private:
    std::atomic<std::uint64_t> value_{0};
};

} // namespace quorvane::core::support
