#include "core/src/support/guarded.hpp"

#include <gtest/gtest.h>

#include <latch>
#include <thread>
#include <vector>

namespace quorvane::core::support {
namespace {

struct Account {
    long balance = 0;
    long operations = 0;
};

TEST(Guarded, KeepsInvariantsUnderContention) {
    Guarded<Account> account;
    constexpr int threads = 8;
    constexpr int rounds = 20000;
    std::latch start(threads);
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t) {
        workers.emplace_back([&] {
            start.arrive_and_wait();
            for (int i = 0; i < rounds; ++i) {
                auto guard = account.lock();
                guard->balance += 2;
                guard->balance -= 1; // a torn update would show as a wrong total
                ++guard->operations;
            }
        });
    }
    for (auto& w : workers) {
        w.join();
    }
    auto guard = account.lock();
    EXPECT_EQ(guard->balance, static_cast<long>(threads) * rounds);
    EXPECT_EQ(guard->operations, static_cast<long>(threads) * rounds);
}

TEST(Guarded, TryLockFailsWhileHeldElsewhere) {
    Guarded<int> value(5);
    auto held = value.lock();
    std::thread other([&] { EXPECT_FALSE(value.try_lock().has_value()); });
    other.join();
    *held = 6;
}

TEST(Guarded, TryLockSucceedsWhenFree) {
    Guarded<int> value(5);
    {
        auto guard = value.try_lock();
        ASSERT_TRUE(guard.has_value());
        **guard = 9;
    }
    EXPECT_EQ(*value.lock(), 9);
}

} // namespace
} // namespace quorvane::core::support
