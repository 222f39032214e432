#include "app/src/edit/font_service.hpp"

#include <mutex>

namespace quorvane::app::edit {

namespace {

struct FontServiceState {
    std::mutex mutex{};
    std::optional<std::filesystem::path> index_cache_path{};
};

// Made on first use, never freed: the service outlives every window.
FontServiceState& font_service_state() {
    static auto* state = new FontServiceState();
    return *state;
}

} // namespace

void set_font_index_cache_path(std::optional<std::filesystem::path> path) {
    FontServiceState& state = font_service_state();
    const std::lock_guard guard(state.mutex);
    state.index_cache_path = std::move(path);
}

std::optional<std::filesystem::path> font_index_cache_path() {
    FontServiceState& state = font_service_state();
    const std::lock_guard guard(state.mutex);
    return state.index_cache_path;
}

} // namespace quorvane::app::edit
