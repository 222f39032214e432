// The colour of text as page content states it: the operators it came from
// decide the variant, so that the content writer can write it back with the
// same operators (g/G, rg/RG, k/K, or cs/CS with scn/SCN).
#pragma once

#include <array>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace quorvane::core::text_edit::layout {

struct GrayColor {
    float level = 0;
};
struct RgbColor {
    float r = 0;
    float g = 0;
    float b = 0;
};
struct CmykColor {
    float c = 0;
    float m = 0;
    float y = 0;
    float k = 0;
};
// A colour in a colour space of the page resources: the space's resource name,
// the operand numbers as read (not clamped), and the pattern name when the scn
// operands end with a name.
struct NamedColor {
    std::string space{};
    std::vector<float> components{};
    std::optional<std::string> pattern{};
};

// Equal when of the same variant with every float exactly equal (a NaN equals
// nothing), equal names and component lists, and equal pattern presence.
struct TextColor {
    std::variant<GrayColor, RgbColor, CmykColor, NamedColor> value{};
    friend bool operator==(const TextColor& a, const TextColor& b);
};

// Red, green and blue in [0, 1] for display: grey g as (g, g, g); RGB clamped;
// CMYK as ((1 − c)(1 − k), (1 − m)(1 − k), (1 − y)(1 − k)) clamped; a named
// colour by its component count: 1 a tint shown as grey 1 − t, 3 as RGB, 4 as
// CMYK, any other count black.
[[nodiscard]] std::array<float, 3> text_color_to_rgb(const TextColor& color);

} // namespace quorvane::core::text_edit::layout
