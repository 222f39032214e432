// What a tab gives up when it stops being the active one: its render thread
// stops, its queued page requests go, and its page images are cut down to a
// budget, keeping the sharpest image of the page the user was on so that
// coming back shows it at once.
#pragma once

#include "app/src/textures/texture_cache.hpp"

#include <cstdint>
#include <optional>

namespace quorvane::app::app::tabs {

struct Tab;

inline constexpr std::uint64_t resting_texture_budget = std::uint64_t{32} << 20;

// Removes every tile and every whole-page image not used in the last two
// frames; then, while above `budget`, the largest of the others (the kept
// image of `current_page` last).
void trim_resting_textures(
    textures::TextureCache& cache,
    std::optional<std::uint64_t> current_page,
    std::uint64_t budget = resting_texture_budget);

// Stops the tab's render thread, drops its requests of this frame and trims
// its images.
void put_tab_to_rest(Tab& tab);

} // namespace quorvane::app::app::tabs
