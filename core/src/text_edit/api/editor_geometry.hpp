// The frame of a block being edited: moving, turning and fixing its height in
// answer to the user's handles, where it stands on screen, and a block's
// content cut from the page it was read from.
#pragma once

#include "core/src/error/core_error.hpp"
#include "core/src/text_edit/api/editor_records.hpp"

#include <array>
#include <cstdint>
#include <expected>
#include <optional>

namespace quorvane::core::text_edit::api {

struct BlockViewPlacement {
    std::optional<float> fixed_height{}; // points
    std::array<float, 2> origin{0, 0};   // view units
    std::array<float, 2> advance{1, 0};  // unit, on screen
    std::array<float, 2> line_up{0, -1}; // unit, on screen
    float width = 0;                     // points
    float top = 0;
    float bottom = 0;
    float fit_scale = 1;
    float angle = 0; // degrees, counter-clockwise on screen, in (−180, 180]
    std::uint8_t flags = 0;
};

// Moves the frame by (dx, dy) view units.
[[nodiscard]] std::expected<void, error::CoreError>
move_text_block(TextEditor& editor, float dx, float dy);

// Fixes the frame's height at `height` points, or frees it.
[[nodiscard]] std::expected<void, error::CoreError>
set_text_block_frame_height(TextEditor& editor, bool fixed, float height);

// Turns the frame about its centre by `angle` degrees, counter-clockwise as seen.
[[nodiscard]] std::expected<void, error::CoreError> rotate_text_block(TextEditor& editor, float angle);

// The on-screen angle of the block's baseline, degrees in (−180, 180].
[[nodiscard]] float editor_direction_angle(const TextEditor& editor);

[[nodiscard]] BlockViewPlacement text_block_view_placement(const TextEditor& editor);

// A copy whose glyphs no longer keep their codes from the page; letters split
// from one source glyph are measured again.
[[nodiscard]] layout::LayoutModel detach_content_from_source(const layout::LayoutModel& content);

// A copy that can be written on another page: every style that has neither a
// font dictionary of the document nor a face of the program's own moves to
// the embedded face that covers its text best (keeping its weight and slant
// through synthetic flags), colours given through a colour space become RGB,
// and resource names are cleared for the writer to assign.
[[nodiscard]] layout::LayoutModel portable_editor_content(const layout::LayoutModel& content);

} // namespace quorvane::core::text_edit::api
