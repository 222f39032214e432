// The keyboard commands of the text selection in the document area: select
// all, copy (short selections at once, long ones on the copy job) and
// Escape, and the finished copy job's text going to the clipboard.
#pragma once

#include "app/src/text_selection/selection_state.hpp"

#include <cstdint>

namespace quorvane::app::ui {
class Context;
}

namespace quorvane::app::text_selection {

// Copies collected from loaded pages at once up to this many characters;
// longer or partly unloaded selections go to the copy job.
inline constexpr std::uint64_t copy_at_once_limit = 1'000'000;

// Takes this frame's select-all (Ctrl+A), copy (the system's copy request)
// and Escape for the selection when no control but a drawn page has the
// keyboard focus. Runs after the pages of the frame were drawn.
void handle_selection_keys(TextSelectionState& state, ui::Context& ctx, const jobs::DocumentHandle& document,
                           std::uint64_t page_count);

// Puts a finished copy job's text on the clipboard.
void finish_copy_job(TextSelectionState& state, ui::Context& ctx);

} // namespace quorvane::app::text_selection
