// The registry of recovery copies shared by start-up and the window: the
// names of the copies written on disk, the hook that ends the process at
// once, and the flag through which the system asks the program to end.
// Whoever raises the flag may do so from any thread; the frame takes it.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace quorvane::app::app::recovery {

struct RecoveryRegistry {
    std::mutex mutex{};
    // Under `mutex`: the names of the copies registered as written on disk.
    std::vector<std::string> written{};
    // Ends the process; may be called only while `exit_hook_busy` is 0.
    std::shared_ptr<std::function<void()>> exit_hook{};
    std::atomic<std::uint32_t> exit_hook_busy{0};
    // Raised by whoever asks the program to end now.
    std::atomic<bool> system_close{false};
};

// Records a copy as written on disk (once per name).
void register_written_copy(RecoveryRegistry& registry, const std::string& name);

// Takes the registered names, leaving the list empty.
std::vector<std::string> take_written_copies(RecoveryRegistry& registry);

} // namespace quorvane::app::app::recovery
