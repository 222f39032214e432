// The items of the mode tool strip, per work mode, taken from the strip
// placements of the tool table: single buttons and named groups in their
// order, and the extra items shown after them (the page mode's crop and
// page labels). Built once per process on first use.
#pragma once

#include "app/src/catalogue/catalog_command.hpp"
#include "app/src/tool_spec/tool_table.hpp"

#include <array>
#include <cstdint>
#include <string_view>
#include <variant>
#include <vector>

namespace quorvane::app::tool_spec {

// A tool's place on a mode's strip: kind (0 single, 1 group member, 2 extra
// item, other values not placed), split flag, group id, label and tip ids,
// mode and order byte.
using StripPlacement = ToolButton;

inline constexpr std::uint8_t strip_single = 0;
inline constexpr std::uint8_t strip_group_member = 1;
inline constexpr std::uint8_t strip_extra = 2;

struct StripEntry {
    char32_t icon = 0;
    std::string_view label{};
    std::string_view tip{};
    catalogue::CatalogCommand command{};
};

struct StripGroup {
    std::vector<StripEntry> members{};
    std::string_view group{};
    bool split = false;
};

using StripItem = std::variant<StripGroup, StripEntry>;

struct ModeStrip {
    std::vector<StripItem> main{};
    std::vector<StripItem> extras{};
};

// One strip per mode byte (0 read … 5 protect); read has no items.
struct ModeStripRegistry {
    std::array<ModeStrip, 6> modes{};
};

[[nodiscard]] const ModeStripRegistry& mode_strip_registry();

// The strip of a mode; any mode without items of its own gives the empty
// read strip.
[[nodiscard]] const ModeStrip& mode_strip(std::uint8_t mode);

// The number of main items of the mode (groups and singles).
[[nodiscard]] std::size_t strip_item_count(std::uint8_t mode);

// Main items first, then (page mode only) the extra items. Any other index
// is a programming error.
[[nodiscard]] const StripItem& strip_item_at(std::uint8_t mode, std::size_t index);

// The group id of the page mode's insert group, drawn as one button.
inline constexpr std::string_view insert_group_id = "tool-group-insert";

} // namespace quorvane::app::tool_spec
