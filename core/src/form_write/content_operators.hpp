// The small writers that append content-stream operators to a widget
// appearance, one operator per line, operands separated by single spaces,
// every number brought to three decimals.
#pragma once

#include "core/src/form_write/appearance_records.hpp"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace quorvane::core::form_write {

// The operators of a colour of 1 (grey), 3 (RGB) and 4 (CMYK) components.
struct ColourOperators {
    std::string_view grey;
    std::string_view rgb;
    std::string_view cmyk;
};
inline constexpr ColourOperators fill_operators{"g", "rg", "k"};
inline constexpr ColourOperators stroke_operators{"G", "RG", "K"};

enum class BevelSide : std::uint8_t { UpperLeft, LowerRight };

// A number rounded to three decimals (halves away from zero; the value itself
// when that is not finite), written with at most three fraction digits.
void push_appearance_number(std::string& out, float value);

// For 1, 3 or 4 components: each clamped to 0..1 and followed by a space,
// then the operator. Any other count writes nothing.
void push_colour_operator(std::span<const float> colour, std::string& out, ColourOperators ops);

// "x y w h re"; w and h are at least 0.
void push_rect(std::string& out, float x, float y, float w, float h);

// "x y m" or "x y l".
void push_path_point(std::string& out, char op, float x, float y);

// A filled circle-free background and the border in its style.
void push_background_and_border(const WidgetAppearanceTraits& traits, std::string& out);

// One bevel of a beveled or inset border, filled in the grey level.
void push_bevel_polygon(std::string& out, float grey, BevelSide side, float b, float w, float h);

// A closed circle of four Bézier curves, counter-clockwise from (cx + r, cy),
// without a painting operator.
void push_circle_path(std::string& out, float cx, float cy, float r);

// The WinAnsiEncoding byte of a character, or none (the open-document
// module's document::winansi_byte_for_char, handed down by the caller).
using WinAnsiByte = std::optional<std::uint8_t> (*)(char32_t c);

// One WinAnsiEncoding byte per character as `winansi_byte` gives it; "?" for
// a character without one.
std::string encode_winansi_text(std::string_view utf8, WinAnsiByte winansi_byte);

} // namespace quorvane::core::form_write
