// The engine lock: one process-wide, re-entrant lock that serialises every
// use of the rendering engine and of engine documents. The engine is not safe
// to call from several threads at once, and engine operations call each other
// (opening a document counts its pages), so a thread that already holds the
// lock only counts one more level.
//
// Take it once per engine operation (a whole render, a whole save to bytes,
// one page count), never once per engine call.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>

namespace quorvane::core::engine {

// One level of the engine lock. The outermost level of a thread holds the
// mutex; nested levels own only a count. Releasing happens when the guard is
// destroyed (also during unwinding) or earlier through release_engine_lock.
class [[nodiscard]] EngineLockGuard {
public:
    enum class Level : unsigned char { Outermost, Nested, Released };

    EngineLockGuard(EngineLockGuard&& other) noexcept;
    EngineLockGuard& operator=(EngineLockGuard&&) = delete;
    EngineLockGuard(const EngineLockGuard&) = delete;
    EngineLockGuard& operator=(const EngineLockGuard&) = delete;
    ~EngineLockGuard();

    [[nodiscard]] Level level() const { return level_; }

private:
    explicit EngineLockGuard(Level level)
        : level_(level) {}

    friend EngineLockGuard acquire_engine_lock();
    friend std::optional<EngineLockGuard> try_acquire_engine_lock();
    friend void release_engine_lock(EngineLockGuard guard);

    void release() noexcept;

    Level level_;
};

// Blocks until the calling thread holds the engine lock. Cannot fail.
EngineLockGuard acquire_engine_lock();

// One more level when the calling thread holds the lock already; otherwise
// one attempt to take it, none at once when another thread holds it. For the
// interface thread, which must never wait for the engine.
std::optional<EngineLockGuard> try_acquire_engine_lock();

// Undoes one level; the outermost level unlocks the mutex and wakes a waiter.
void release_engine_lock(EngineLockGuard guard);

// The number of engine-lock levels the calling thread holds (0: none).
std::size_t engine_lock_depth();

// Diagnostics: true while the engine lock is held and another thread may be
// sleeping on it.
bool engine_lock_contended();

// The clock and sleep the exit wait uses; tests give their own.
struct ExitWaitClock {
    std::function<std::chrono::steady_clock::time_point()> now;
    std::function<void(std::chrono::milliseconds)> sleep;
};

// Called once by the main function during shut-down, after the state has been
// saved: waits at most 2 s (1 ms sleeps) for the engine lock and then keeps it
// until the process ends, so that no engine call starts while the process
// ends. If the lock stays busy, logs "PDFium encore occupé à la sortie" and
// returns without it. A main thread that holds the lock itself returns at once.
void wait_for_engine_idle_at_exit();
void wait_for_engine_idle_at_exit(const ExitWaitClock& clock);

} // namespace quorvane::core::engine
