// The context's persistent memory in the key-value storage, and the save
// points: every auto-save interval (30 s by default) and at exit the
// application's save hook writes its keys, the toolkit writes its own under
// the key "ui" (when the application keeps widget memory), and the storage
// writes its file.
#pragma once

#include "app/src/ui/function_ref.hpp"
#include "app/src/ui/memory.hpp"
#include "app/src/ui/storage.hpp"

#include <chrono>
#include <optional>

namespace quorvane::app::ui {

// Reads the toolkit's values from `storage` (nothing when the key is absent
// or its text unreadable).
void load_persisted_memory(Memory& memory, const Storage& storage);
// Writes the toolkit's values into `storage` under the key "ui".
void save_persisted_memory(const Memory& memory, Storage& storage);

// When the next save point is due.
class SaveSchedule {
public:
    using Clock = std::chrono::steady_clock;
    SaveSchedule(std::chrono::seconds interval, Clock::time_point start)
        : interval_(interval)
        , last_(start) {}
    [[nodiscard]] bool due(Clock::time_point now) const { return now - last_ >= interval_; }
    // The time left until the next save point (zero when due).
    [[nodiscard]] Clock::duration remaining(Clock::time_point now) const;
    void saved(Clock::time_point now) { last_ = now; }

private:
    std::chrono::seconds interval_;
    Clock::time_point last_;
};

// One save point: the application's hook, then the toolkit's values, then
// the storage's write.
void run_save_point(
    Storage& storage,
    const Memory& memory,
    bool keep_widget_memory,
    FunctionRef<void(Storage&)> app_save);

} // namespace quorvane::app::ui
