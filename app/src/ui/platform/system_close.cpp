#include "app/src/ui/platform/system_close.hpp"

#include "core/src/support/thread.hpp"

#include <semaphore.h>
#include <signal.h>

#include <cerrno>
#include <string>

namespace quorvane::app::ui::platform {

namespace {

// What a signal handler may touch: async-signal-safe only (a lock-free
// atomic and sem_post).
sem_t g_semaphore;
std::atomic<bool> g_in_use{false};
std::atomic<int> g_pending{0};
static_assert(std::atomic<int>::is_always_lock_free);
struct sigaction g_previous{};

extern "C" void on_sigterm(int) {
    g_pending.store(1);
    sem_post(&g_semaphore);
}

} // namespace

SystemCloseWatcher::SystemCloseWatcher(std::function<void()> wake)
    : wake_(std::move(wake)) {
    if (g_in_use.exchange(true)) {
        return; // another window watches already
    }
    if (sem_init(&g_semaphore, 0, 0) != 0) {
        g_in_use = false;
        return;
    }
    g_pending.store(0); // a request never outlives the watcher it came to
    struct sigaction sa{};
    sa.sa_handler = &on_sigterm;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    if (sigaction(SIGTERM, &sa, &g_previous) != 0) {
        sem_destroy(&g_semaphore);
        g_in_use = false;
        return;
    }
    auto thread = core::support::spawn_named("fermeture par le système", [this] {
        while (true) {
            if (sem_wait(&g_semaphore) != 0) {
                if (errno == EINTR) {
                    continue;
                }
                return;
            }
            if (stopping_) {
                return;
            }
            // The flag stays set for the loop to take: the thread only
            // wakes the loop, which may already have seen the request.
            if (g_pending.load() != 0 && wake_) {
                wake_();
            }
        }
    });
    if (!thread) {
        sigaction(SIGTERM, &g_previous, nullptr);
        sem_destroy(&g_semaphore);
        g_in_use = false;
        return;
    }
    thread_ = std::move(*thread);
    installed_ = true;
}

bool SystemCloseWatcher::take_request() {
    return installed_ && g_pending.exchange(0) != 0;
}

bool SystemCloseWatcher::has_request() const {
    return installed_ && g_pending.load() != 0;
}

SystemCloseWatcher::~SystemCloseWatcher() {
    if (!installed_) {
        return;
    }
    sigaction(SIGTERM, &g_previous, nullptr);
    stopping_ = true;
    sem_post(&g_semaphore);
    thread_.join();
    sem_destroy(&g_semaphore);
    g_in_use = false;
}

} // namespace quorvane::app::ui::platform
