#include "app/src/app/recovery/recovery_registry.hpp"

#include <algorithm>
#include <utility>

namespace quorvane::app::app::recovery {

void register_written_copy(RecoveryRegistry& registry, const std::string& name) {
    const std::lock_guard guard(registry.mutex);
    if (std::find(registry.written.begin(), registry.written.end(), name) == registry.written.end()) {
        registry.written.push_back(name);
    }
}

std::vector<std::string> take_written_copies(RecoveryRegistry& registry) {
    const std::lock_guard guard(registry.mutex);
    return std::exchange(registry.written, {});
}

} // namespace quorvane::app::app::recovery
