#include "core/src/support/channel.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <latch>
#include <thread>
#include <vector>

namespace quorvane::core::support {
namespace {

TEST(Channel, DeliversInOrderFromOneSender) {
    auto [tx, rx] = channel<int>();
    for (int i = 0; i < 5; ++i) {
        EXPECT_TRUE(tx.send(i));
    }
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(rx.try_recv(), i);
    }
    EXPECT_EQ(rx.try_recv(), std::nullopt);
    EXPECT_FALSE(rx.is_closed());
}

TEST(Channel, ClosesWhenEverySenderIsGone) {
    auto [tx, rx] = channel<int>();
    {
        auto second = tx;
        EXPECT_TRUE(second.send(7));
        auto moved = std::move(tx);
        EXPECT_TRUE(moved.send(8));
    }
    // Queued values still arrive after the close; then recv answers nothing at once.
    EXPECT_EQ(rx.recv(), 7);
    EXPECT_EQ(rx.recv(), 8);
    EXPECT_EQ(rx.recv(), std::nullopt);
    EXPECT_TRUE(rx.is_closed());
}

TEST(Channel, SendFailsOnceTheReceiverIsGone) {
    auto pair = channel<int>();
    auto tx = pair.first;
    { auto rx = std::move(pair.second); }
    EXPECT_FALSE(tx.send(1));
}

TEST(Channel, RecvForTimesOutWhileSendersRemain) {
    auto [tx, rx] = channel<int>();
    EXPECT_EQ(rx.recv_for(std::chrono::milliseconds(5)), std::nullopt);
    EXPECT_FALSE(rx.is_closed());
    tx.send(3);
    EXPECT_EQ(rx.recv_for(std::chrono::milliseconds(5)), 3);
}

TEST(Channel, RecvWakesWhenTheLastSenderLeaves) {
    auto pair = channel<int>();
    auto rx = std::move(pair.second);
    std::thread dropper([tx = std::move(pair.first)]() mutable {
        auto gone = std::move(tx);
    });
    EXPECT_EQ(rx.recv(), std::nullopt); // must not hang
    dropper.join();
}

TEST(Channel, ManySendersUnderContention) {
    constexpr int senders = 8;
    constexpr int per_sender = 5000;
    auto pair = channel<int>();
    auto rx = std::move(pair.second);
    std::latch start(senders);
    std::vector<std::thread> threads;
    for (int s = 0; s < senders; ++s) {
        threads.emplace_back([&start, s, tx = pair.first] {
            start.arrive_and_wait();
            for (int i = 0; i < per_sender; ++i) {
                tx.send(s * per_sender + i);
            }
        });
    }
    { auto drop = std::move(pair.first); }
    std::vector<int> seen;
    while (auto v = rx.recv()) {
        seen.push_back(*v);
    }
    for (auto& t : threads) {
        t.join();
    }
    ASSERT_EQ(seen.size(), static_cast<std::size_t>(senders * per_sender));
    // Each sender's values arrive in its own order, and none is lost or doubled.
    std::vector<int> last(senders, -1);
    for (int v : seen) {
        const int s = v / per_sender;
        EXPECT_GT(v, last[static_cast<std::size_t>(s)]);
        last[static_cast<std::size_t>(s)] = v;
    }
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(std::adjacent_find(seen.begin(), seen.end()), seen.end());
}

} // namespace
} // namespace quorvane::core::support
