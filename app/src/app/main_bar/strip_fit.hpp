// How the mode tool strip fits its width: every item with its label, every
// item with some labels (in the mode's priority order), or only the first
// items as icons with the rest in the "more" menu. Plain arithmetic on
// measured widths (points).
#pragma once

#include "app/src/tool_spec/mode_strip.hpp"

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace quorvane::app::app::main_bar {

// The three widths of an item: with its label, as an icon, and what its
// label adds when the strip gives it one.
struct StripItemWidths {
    float full = 0.0f;
    float compact = 0.0f;
    float label_extra = 0.0f;
};

// The width of a text id in medium 13 pt, translated.
using MeasureText = std::function<float(std::string_view)>;

inline constexpr float strip_arrow_width = 20.0f;
inline constexpr float strip_separator_width = 12.0f;

// The strip's icon-only commands: the pointer tools, text editing and the
// annotation selection never show a label.
[[nodiscard]] bool icon_only_strip_command(catalogue::CatalogCommand command);

// Whether a separator stands before the item at `index` of the mode's
// considered items (the page mode's first extra item has one).
[[nodiscard]] bool strip_separator_before(std::uint8_t mode, std::size_t index);

// The labels given out first when not every label fits.
[[nodiscard]] std::span<const std::uint8_t> strip_label_priority(std::uint8_t mode);

[[nodiscard]] StripItemWidths
strip_item_widths(const tool_spec::StripItem& item, std::uint8_t mode, bool separator, const MeasureText& measure);

struct StripReserve {
    float trailing = 0.0f; // what follows the items
    float minimum = 0.0f;  // the form mode's second reserve (fill-and-sign)
};

// What the trailing area and the form mode's section take, from the width
// of the "more" label (measured plus 42), the interaction width of the style
// and, when the tool in use has a primary action, its label's width.
[[nodiscard]] StripReserve
strip_reserve(std::uint8_t mode, float more_width, float interact_width, std::optional<float> action_width);

struct StripFit {
    std::size_t visible = 0;    // items drawn, from the first
    std::size_t considered = 0; // main items plus the extras still considered
    bool all_labels = false;
    std::vector<bool> labelled{}; // per considered item
};

// Fits `main` then `extras` into `available` (the area's width less 4) with
// the reserve; extras leave the strip from the last while not every item
// fits. The items from `visible` on (main, then extras) go to the more menu.
[[nodiscard]] StripFit fit_strip(
    std::span<const StripItemWidths> main,
    std::span<const StripItemWidths> extras,
    std::span<const std::uint8_t> priority,
    float available,
    StripReserve reserve);

} // namespace quorvane::app::app::main_bar
