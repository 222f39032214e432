// The page organiser's state that a tab carries from its creation: the
// thumbnail size and the unit of measure, with the flags the organiser's
// controls read. The organiser's grid and selection come with the organiser.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace quorvane::app::app::tabs {

enum class MeasureUnit : std::uint8_t { Millimetres = 0, Points = 1 };

struct OrganizeState {
    float thumbnail_size = 160.0f; // whole points, 120..320
    MeasureUnit unit = MeasureUnit::Millimetres;
    bool unit_chosen = false;  // the user chose the unit
    bool refresh = false;      // the organiser rebuilds its grid at the next frame
    bool write_unit = false;   // the next frame writes `unit` into the window's unit control
};

inline constexpr float min_thumbnail_size = 120.0f;
inline constexpr float max_thumbnail_size = 320.0f;

// A size clamped to 120..320 and rounded to a whole number (halves away from
// zero); a size that is not a finite number gives the default.
float clamp_thumbnail_size(float size);

// The organiser's state from the stored "organize-unit-chosen" and
// "organize-thumbnails" texts (each may be missing): a thumbnail text that
// reads as a finite number sets the size (clamped and rounded); a stored unit
// marks the unit as chosen, "pt" choosing points; the unit control is written
// at the next frame.
OrganizeState new_organize_state(
    std::optional<std::string_view> unit_text, std::optional<std::string_view> thumbnails_text);

} // namespace quorvane::app::app::tabs
