#include "core/src/engine/engine_lock.hpp"

#include "core/tests/engine/log_capture.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <latch>
#include <stdexcept>
#include <thread>
#include <vector>

namespace quorvane::core::engine {
namespace {

using Level = EngineLockGuard::Level;

TEST(EngineLock, TryAcquireNestsOrFailsAtOnce) {
    ASSERT_EQ(engine_lock_depth(), 0U);
    {
        auto first = try_acquire_engine_lock();
        ASSERT_TRUE(first.has_value());
        EXPECT_EQ(first->level(), Level::Outermost);
        auto nested = try_acquire_engine_lock();
        ASSERT_TRUE(nested.has_value());
        EXPECT_EQ(nested->level(), Level::Nested);
        EXPECT_EQ(engine_lock_depth(), 2U);
        // Another thread is told at once that the lock is held.
        bool other_got_it = true;
        std::thread([&] { other_got_it = try_acquire_engine_lock().has_value(); }).join();
        EXPECT_FALSE(other_got_it);
    }
    EXPECT_EQ(engine_lock_depth(), 0U);
    bool got_it_after = false;
    std::thread([&] { got_it_after = try_acquire_engine_lock().has_value(); }).join();
    EXPECT_TRUE(got_it_after);
}

TEST(EngineLock, NestedAcquisitionOnlyCounts) {
    ASSERT_EQ(engine_lock_depth(), 0U);
    {
        EngineLockGuard outer = acquire_engine_lock();
        EXPECT_EQ(outer.level(), Level::Outermost);
        EXPECT_EQ(engine_lock_depth(), 1U);
        {
            EngineLockGuard inner = acquire_engine_lock();
            EXPECT_EQ(inner.level(), Level::Nested);
            EXPECT_EQ(engine_lock_depth(), 2U);
            release_engine_lock(std::move(inner));
            EXPECT_EQ(engine_lock_depth(), 1U);
        }
        EXPECT_EQ(engine_lock_depth(), 1U);
    }
    EXPECT_EQ(engine_lock_depth(), 0U);
    // Another thread gets the lock once both levels are gone.
    std::size_t other_depth = 0;
    std::thread([&] {
        EngineLockGuard g = acquire_engine_lock();
        other_depth = engine_lock_depth();
    }).join();
    EXPECT_EQ(other_depth, 1U);
}

TEST(EngineLock, SerialisesThreadsThatNest) {
    constexpr int threads = 8;
    constexpr int rounds = 5000;
    std::atomic<int> inside{0};
    std::atomic<int> overlaps{0};
    long counter = 0; // unsynchronised on purpose: only the engine lock protects it
    std::latch start(threads);
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t) {
        workers.emplace_back([&] {
            start.arrive_and_wait();
            for (int i = 0; i < rounds; ++i) {
                EngineLockGuard outer = acquire_engine_lock();
                if (inside.fetch_add(1) != 0) {
                    ++overlaps;
                }
                {
                    EngineLockGuard inner = acquire_engine_lock(); // an operation calling another
                    const long seen = counter;
                    counter = seen + 1;
                }
                inside.fetch_sub(1);
            }
        });
    }
    for (auto& w : workers) {
        w.join();
    }
    EXPECT_EQ(overlaps.load(), 0);
    EXPECT_EQ(counter, long{threads} * rounds);
}

TEST(EngineLock, FaultInsideReleasesTheLock) {
    EXPECT_THROW(
        {
            EngineLockGuard g = acquire_engine_lock();
            EngineLockGuard nested = acquire_engine_lock();
            throw std::runtime_error("panne");
        },
        std::runtime_error);
    EXPECT_EQ(engine_lock_depth(), 0U);
    bool got = false;
    std::thread([&] {
        EngineLockGuard g = acquire_engine_lock();
        got = g.level() == Level::Outermost;
    }).join();
    EXPECT_TRUE(got);
}

// A clock whose time moves only when the exit wait sleeps.
struct FakeClock {
    std::chrono::steady_clock::time_point now{};
    int sleeps = 0;
    ExitWaitClock clock() {
        return ExitWaitClock{
            .now = [this] { return now; },
            .sleep =
                [this](std::chrono::milliseconds d) {
                    ++sleeps;
                    now += d;
                },
        };
    }
};

TEST(EngineExitWait, GivesUpAfterTwoSecondsWhenBusy) {
    testing::LogCapture log("quorvane_core");
    std::latch held(1);
    std::latch done(1);
    std::thread holder([&] {
        EngineLockGuard g = acquire_engine_lock();
        held.count_down();
        done.wait();
    });
    held.wait();
    FakeClock fake;
    wait_for_engine_idle_at_exit(fake.clock());
    EXPECT_EQ(engine_lock_depth(), 0U); // returned without the lock
    EXPECT_EQ(fake.sleeps, 2000);       // 1 ms steps up to the 2 s deadline
    EXPECT_TRUE(log.contains("warning PDFium encore occupé à la sortie"));
    done.count_down();
    holder.join();
}

// The successful exit wait keeps the lock for the rest of the process, so
// those cases run in a child process.
class EngineExitWaitDeathTest : public ::testing::Test {
protected:
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_F(EngineExitWaitDeathTest, IdleEngineIsTakenForGood) {
    EXPECT_EXIT(
        {
            FakeClock fake;
            wait_for_engine_idle_at_exit(fake.clock());
            if (engine_lock_depth() != 1 || fake.sleeps != 0) {
                std::_Exit(1);
            }
            // A later engine operation on another thread blocks: it ends up
            // sleeping on the lock, and would end the process with 3 if it got it.
            std::thread other([] {
                EngineLockGuard g = acquire_engine_lock();
                std::_Exit(3);
            });
            other.detach();
            while (!engine_lock_contended()) {
                std::this_thread::yield();
            }
            {
                EngineLockGuard nested = acquire_engine_lock(); // still only counts
                if (nested.level() != Level::Nested) {
                    std::_Exit(2);
                }
            }
            std::_Exit(engine_lock_contended() ? 0 : 4);
        },
        ::testing::ExitedWithCode(0),
        "");
}

TEST_F(EngineExitWaitDeathTest, MainThreadHoldingTheLockReturnsAtOnce) {
    EXPECT_EXIT(
        {
            EngineLockGuard g = acquire_engine_lock();
            FakeClock fake;
            wait_for_engine_idle_at_exit(fake.clock());
            const bool ok = engine_lock_depth() == 2 && fake.sleeps == 0;
            release_engine_lock(std::move(g));
            std::_Exit(ok && engine_lock_depth() == 1 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0),
        "");
}

} // namespace
} // namespace quorvane::core::engine
