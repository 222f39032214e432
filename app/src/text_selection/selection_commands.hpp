// The text of a selection when it can be copied at once: every page of the
// selection has its text loaded and the text is not too long. Longer or
// partly unloaded selections go to the copy job.
#pragma once

#include "app/src/text_selection/selection_state.hpp"

#include <cstdint>
#include <optional>
#include <string>

namespace quorvane::app::text_selection {

// Copies collected from loaded pages at once up to this many characters;
// longer or partly unloaded selections go to the copy job.
inline constexpr std::uint64_t copy_at_once_limit = 1'000'000;

// The selected text when every page of the selection is loaded and the text
// holds at most copy_at_once_limit characters; none otherwise (also for no
// selection or no selected character).
[[nodiscard]] std::optional<std::string> selection_text_at_hand(const TextSelectionState& state);

} // namespace quorvane::app::text_selection
