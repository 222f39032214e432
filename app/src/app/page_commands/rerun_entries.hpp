// What a page change asked while background work holds the document leaves
// in the tab's queue: a call of the same change with the arguments it was
// given, whose every check runs again when the queue replays it.
#pragma once

#include "app/src/app/page_commands/page_bodies.hpp"

#include <cstdint>
#include <functional>
#include <vector>

namespace quorvane::app::app {

struct App;

using Rerun = std::function<void(App&)>;

[[nodiscard]] Rerun rerun_rotation(std::vector<std::uint64_t> pages, std::uint8_t quarter_turns);
[[nodiscard]] Rerun rerun_crop(std::vector<CropEntry> entries);
[[nodiscard]] Rerun rerun_reset_crop(std::vector<std::uint64_t> pages);
[[nodiscard]] Rerun rerun_insert_blank(std::uint64_t index, float width, float height);
[[nodiscard]] Rerun rerun_move_pages(std::vector<std::uint64_t> pages, std::uint64_t destination);
[[nodiscard]] Rerun rerun_rotate_pages_action(std::vector<std::uint64_t> pages, std::int32_t angle);
[[nodiscard]] Rerun rerun_delete_pages_action(std::vector<std::uint64_t> pages);
[[nodiscard]] Rerun rerun_duplicate_pages_action(std::vector<std::uint64_t> pages);

} // namespace quorvane::app::app
