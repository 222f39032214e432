// The plain records that describe a form widget to the builders of its
// appearance: the field's kind, the widget's box, its border and colours,
// and the style of a check mark.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace quorvane::core::form_write {

enum class WidgetAppearanceKind : std::uint8_t {
    Text = 0,
    Multiline = 1,
    Password = 2,
    CheckBox = 3,
    Radio = 4,
    Combo = 5,
    ListBox = 6,
    PushButton = 7,
    Signature = 8,
};

// From /FT and /Ff; none for a field type other than Tx, Btn, Ch and Sig.
std::optional<WidgetAppearanceKind>
classify_widget_kind(std::string_view field_type, std::int64_t flags);

// Rotation in degrees (0 to 359) and the box in points, width and height
// already swapped for 90 and 270.
struct WidgetBox {
    std::uint32_t rotation = 0;
    float width = 0;
    float height = 0;
};

enum class BorderStyleKind : std::uint8_t {
    Solid = 0,
    Dashed = 1,
    Beveled = 2,
    Inset = 3,
    Underline = 4
};

struct WidgetAppearanceTraits {
    std::optional<std::vector<float>> border_colour{};     // /MK /BC
    std::optional<std::vector<float>> background_colour{}; // /MK /BG
    float width = 0;
    float height = 0;
    float border_width = 1;
    BorderStyleKind border_style = BorderStyleKind::Solid;
};

enum class CheckMarkStyle : std::uint8_t {
    Check = 0,
    Circle = 1,
    Cross = 2,
    Diamond = 3,
    Square = 4,
    Star = 5
};

} // namespace quorvane::core::form_write
