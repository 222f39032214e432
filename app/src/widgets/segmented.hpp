// The segmented control: a row of segments of which one is selected, each
// a label with an optional icon, or an icon alone when space is short. The
// mode tabs of the top bar and the variant choices of the tool strips use it.
#pragma once

#include "app/src/ui/color.hpp"
#include "app/src/ui/fonts.hpp"

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace quorvane::app::ui {
class Response;
class Ui;
} // namespace quorvane::app::ui

namespace quorvane::app::widgets {

struct Segment {
    std::string label{};
    std::uint8_t value = 0;
    std::optional<std::string> icon{};  // one glyph of the icon font
    std::optional<std::string> hover{}; // shown after the tooltip delay
};

struct SegmentedParams {
    std::span<const Segment> segments{};
    // The automation id of a segment from its value; none: no author id.
    std::function<std::string(std::uint8_t)> automation_id{};
    float height = 28.0f;
    ui::FontId font{13.0f, ui::FontFamily::named("medium")};
    ui::Color32 label_color{};
    bool tight = false;
    bool icon_only = false;
};

// The horizontal padding of a segment: 24, or 16 when tight.
[[nodiscard]] float segment_padding(bool tight);
// A segment's width: icon-only 36 (32 tight); else the label's width plus
// the padding, plus 22 with an icon.
[[nodiscard]] float segment_width(float label_width, bool with_icon, bool tight, bool icon_only);
// The sum of the segments' widths plus 4.
[[nodiscard]] float segmented_width(std::span<const float> label_widths, bool with_icon, bool tight, bool icon_only);

// Draws the control with `selected` highlighted; a click on another segment
// sets `selected` to its value and reports the change. In a horizontal row
// the widths are kept as given; in a vertical layout a control that does not
// fit takes the tight widths when those fit.
ui::Response add_segmented_control(ui::Ui& ui, const SegmentedParams& params, std::uint8_t& selected, bool& changed);

} // namespace quorvane::app::widgets
