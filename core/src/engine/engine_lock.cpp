#include "core/src/engine/engine_lock.hpp"

#include "core/src/support/logging.hpp"

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <ctime>
#include <utility>

namespace quorvane::core::engine {

namespace {

// The engine mutex: 0 unlocked, 1 locked, 2 locked with threads possibly
// sleeping on the word. An uncontended lock is one compare-and-swap.
std::atomic<std::uint32_t> engine_mutex_state{0};

// Engine-lock levels held by this thread; non-zero exactly when the thread
// holds the mutex (or took it for good at exit).
thread_local std::size_t engine_depth = 0;

void lock_engine_mutex() {
    std::uint32_t expected = 0;
    if (engine_mutex_state.compare_exchange_strong(expected, 1, std::memory_order_acquire)) {
        return;
    }
    // Contended: mark the word as having sleepers and sleep until it is free.
    while (engine_mutex_state.exchange(2, std::memory_order_acquire) != 0) {
        engine_mutex_state.wait(2, std::memory_order_relaxed);
    }
}

bool try_lock_engine_mutex() {
    std::uint32_t expected = 0;
    return engine_mutex_state.compare_exchange_strong(expected, 1, std::memory_order_acquire);
}

void unlock_engine_mutex() {
    if (engine_mutex_state.exchange(0, std::memory_order_release) == 2) {
        engine_mutex_state.notify_one();
    }
}

void sleep_monotonic(std::chrono::milliseconds duration) {
    timespec remaining{
        .tv_sec = static_cast<time_t>(duration.count() / 1000),
        .tv_nsec = static_cast<long>((duration.count() % 1000) * 1'000'000)};
    // An interrupted sleep resumes for the time that remains.
    while (clock_nanosleep(CLOCK_MONOTONIC, 0, &remaining, &remaining) == EINTR) {
    }
}

} // namespace

EngineLockGuard::EngineLockGuard(EngineLockGuard&& other) noexcept
    : level_(std::exchange(other.level_, Level::Released)) {}

EngineLockGuard::~EngineLockGuard() {
    release();
}

void EngineLockGuard::release() noexcept {
    if (level_ == Level::Released) {
        return;
    }
    --engine_depth;
    if (level_ == Level::Outermost) {
        unlock_engine_mutex();
    }
    level_ = Level::Released;
}

EngineLockGuard acquire_engine_lock() {
    if (engine_depth != 0) {
        ++engine_depth;
        return EngineLockGuard(EngineLockGuard::Level::Nested);
    }
    lock_engine_mutex();
    ++engine_depth;
    return EngineLockGuard(EngineLockGuard::Level::Outermost);
}

std::optional<EngineLockGuard> try_acquire_engine_lock() {
    if (engine_depth != 0) {
        ++engine_depth;
        return EngineLockGuard(EngineLockGuard::Level::Nested);
    }
    if (!try_lock_engine_mutex()) {
        return std::nullopt;
    }
    ++engine_depth;
    return EngineLockGuard(EngineLockGuard::Level::Outermost);
}

void release_engine_lock(EngineLockGuard guard) {
    guard.release();
}

std::size_t engine_lock_depth() {
    return engine_depth;
}

bool engine_lock_contended() {
    return engine_mutex_state.load(std::memory_order_relaxed) == 2;
}

void wait_for_engine_idle_at_exit() {
    wait_for_engine_idle_at_exit(ExitWaitClock{
        .now = [] { return std::chrono::steady_clock::now(); },
        .sleep = sleep_monotonic,
    });
}

void wait_for_engine_idle_at_exit(const ExitWaitClock& clock) {
    const auto deadline = clock.now() + std::chrono::seconds(2);
    for (;;) {
        // The lock is kept on purpose: there is no matching release, so every
        // later engine operation on another thread blocks until the process ends.
        if (engine_depth != 0 || try_lock_engine_mutex()) {
            ++engine_depth;
            return;
        }
        if (clock.now() >= deadline) {
            support::logger("quorvane_core")->warn("PDFium encore occupé à la sortie");
            return;
        }
        clock.sleep(std::chrono::milliseconds(1));
    }
}

} // namespace quorvane::core::engine
