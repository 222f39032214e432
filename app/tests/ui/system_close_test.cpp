// SIGTERM as the system's close request: the window's loop sees it on its
// next look, whether or not the watcher thread has run; the thread wakes a
// sleeping loop; one watcher at a time; the earlier handler comes back.
#include "app/src/ui/platform/system_close.hpp"

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

using quorvane::app::ui::platform::SystemCloseWatcher;
using namespace std::chrono_literals;

// Looks at `done` every few milliseconds until it holds, at most 30 s.
template <class Done>
bool eventually(Done done) {
    const auto end = std::chrono::steady_clock::now() + 30s;
    while (!done()) {
        if (std::chrono::steady_clock::now() >= end) {
            return false;
        }
        std::this_thread::sleep_for(5ms);
    }
    return true;
}

TEST(SystemCloseWatcher, ARequestIsSeenByTheNextLookWithoutWaitingForTheThread) {
    SystemCloseWatcher watcher([] {});
    ASSERT_TRUE(watcher.installed());
    EXPECT_FALSE(watcher.has_request());
    // raise() runs the handler on this thread before it returns: the flag
    // is set now, while the watcher thread may not have been scheduled.
    ASSERT_EQ(raise(SIGTERM), 0);
    EXPECT_TRUE(watcher.has_request());
    EXPECT_TRUE(watcher.take_request());
    EXPECT_FALSE(watcher.take_request()) << "a request is taken once";
    EXPECT_FALSE(watcher.has_request());
}

TEST(SystemCloseWatcher, TheThreadWakesTheLoopAndLeavesTheRequestToIt) {
    std::atomic<int> wakes{0};
    SystemCloseWatcher watcher([&] { ++wakes; });
    ASSERT_TRUE(watcher.installed());
    // Another thread's signal, as another process's would come.
    std::thread([] { ASSERT_EQ(kill(getpid(), SIGTERM), 0); }).join();
    ASSERT_TRUE(eventually([&] { return wakes.load() > 0; })) << "the loop was never woken";
    EXPECT_TRUE(watcher.take_request());
    EXPECT_FALSE(watcher.take_request());
}

TEST(SystemCloseWatcher, ASecondWatcherIsNotInstalledAndTakesNothing) {
    SystemCloseWatcher first([] {});
    ASSERT_TRUE(first.installed());
    SystemCloseWatcher second([] {});
    EXPECT_FALSE(second.installed());
    ASSERT_EQ(raise(SIGTERM), 0);
    EXPECT_FALSE(second.has_request());
    EXPECT_FALSE(second.take_request());
    EXPECT_TRUE(first.take_request());
}

std::atomic<int> earlier_handler_calls{0};
extern "C" void earlier_handler(int) {
    ++earlier_handler_calls;
}

TEST(SystemCloseWatcher, TheEarlierHandlerComesBackAndAnOldRequestIsForgotten) {
    struct sigaction mine{};
    mine.sa_handler = &earlier_handler;
    sigemptyset(&mine.sa_mask);
    struct sigaction before{};
    ASSERT_EQ(sigaction(SIGTERM, &mine, &before), 0);
    {
        SystemCloseWatcher watcher([] {});
        ASSERT_TRUE(watcher.installed());
        // Left untaken when the watcher goes.
        ASSERT_EQ(raise(SIGTERM), 0);
        EXPECT_EQ(earlier_handler_calls.load(), 0);
    }
    ASSERT_EQ(raise(SIGTERM), 0);
    EXPECT_EQ(earlier_handler_calls.load(), 1);
    {
        SystemCloseWatcher next([] {});
        ASSERT_TRUE(next.installed());
        EXPECT_FALSE(next.take_request()) << "the request of the watcher that went";
    }
    sigaction(SIGTERM, &before, nullptr);
}

} // namespace
