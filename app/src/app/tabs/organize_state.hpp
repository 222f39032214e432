// The page organiser's state that a tab carries from its creation: the
// thumbnail size and the unit of measure, with the flags the organiser's
// controls read. The organiser's grid and selection come with the organiser.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace quorvane::app::app::tabs {

enum class MeasureUnit : std::uint8_t { Millimetres = 0, Points = 1 };

// The organiser's grid as the organiser last laid it out, in the window's
// points: what a drop onto the grid needs to find the gap between pages
// under the pointer.
struct OrganizerGrid {
    bool rect_known = false;
    float min_x = 0, min_y = 0, max_x = 0, max_y = 0;
    bool layout_known = false;
    std::uint64_t page_count = 0;
    std::uint64_t columns = 1; // at least one
    float thumbnail_size = 160.0f;
    float offset_x = 0;        // horizontal offset of the first column
    float origin_x = 0, origin_y = 0;
    [[nodiscard]] bool contains(float x, float y) const {
        return rect_known && x >= min_x && x <= max_x && y >= min_y && y <= max_y;
    }
};

// The page crop tool while it is open: the page it shows, the four margins
// in points (top, right, bottom, left) and whether they changed since the
// crop was last applied; when opened on a page, the displayed size of every
// page (width, height) and the box around what the page draws (left, top,
// right, bottom, from its top-left corner), from which the margins were
// suggested.
struct CropToolState {
    std::uint64_t page = 0;
    std::array<float, 4> margins{};
    bool pending_change = false;
    std::vector<std::array<float, 2>> page_sizes{};
    std::optional<std::array<float, 4>> content_bounds{};
};

struct OrganizeState {
    float thumbnail_size = 160.0f; // whole points, 120..320
    MeasureUnit unit = MeasureUnit::Millimetres;
    bool unit_chosen = false;  // the user chose the unit
    bool refresh = false;      // the organiser rebuilds its grid at the next frame
    bool write_unit = false;   // the next frame writes `unit` into the window's unit control
    OrganizerGrid grid{};
    std::optional<CropToolState> crop_tool{};
    // Which pages a crop applies to: 0 all pages, 1 the chosen pages.
    std::uint8_t crop_scope = 0;
    // The grid's vertical scroll as a pan drag leaves it, and whether a page
    // is being dragged on the grid (no pan then).
    float grid_scroll_y = 0.0f;
    bool page_drag_active = false;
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
