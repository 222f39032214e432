#include "app/src/ui/persistence.hpp"

namespace quorvane::app::ui {

void load_persisted_memory(Memory& memory, const Storage& storage) {
    if (const auto text = storage.get(memory_storage_key)) {
        memory.load_persisted_text(*text);
    }
}

void save_persisted_memory(const Memory& memory, Storage& storage) {
    storage.set(memory_storage_key, memory.persisted_text());
}

SaveSchedule::Clock::duration SaveSchedule::remaining(Clock::time_point now) const {
    const auto left = last_ + interval_ - now;
    return left > Clock::duration::zero() ? left : Clock::duration::zero();
}

void run_save_point(
    Storage& storage,
    const Memory& memory,
    bool keep_widget_memory,
    FunctionRef<void(Storage&)> app_save) {
    app_save(storage);
    if (keep_widget_memory) {
        save_persisted_memory(memory, storage);
    }
    storage.flush();
}

} // namespace quorvane::app::ui
