// The small values that editing commands carry: colours as the format bar
// gives them, outlines, alignment, script position, list kinds and line
// spacing.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>

namespace quorvane::core::text_edit::api {

// kind 0 grey (one component), 1 RGB (three), 2 CMYK (four).
struct SimpleColor {
    std::int32_t kind = 1;
    std::array<float, 4> components{0, 0, 0, 0};
    friend bool operator==(const SimpleColor&, const SimpleColor&) = default;
};

struct TextOutline {
    SimpleColor color{};
    float thickness = 0; // display units
    bool filled = false; // filled and outlined, else outline only
    friend bool operator==(const TextOutline&, const TextOutline&) = default;
};

enum class TextAlignment : std::uint8_t { Left, Center, Right, Justify };
enum class ScriptPosition : std::uint8_t { Normal, Superscript, Subscript };
enum class ListKind : std::uint8_t { Bullet, Numbered, NotAList };

struct LineSpacingAuto {
    friend bool operator==(const LineSpacingAuto&, const LineSpacingAuto&) = default;
};
struct LineSpacingMultiple {
    float factor = 1;
    friend bool operator==(const LineSpacingMultiple&, const LineSpacingMultiple&) = default;
};
struct LineSpacingExact {
    float length = 0;
    friend bool operator==(const LineSpacingExact&, const LineSpacingExact&) = default;
};
using LineSpacing = std::variant<LineSpacingAuto, LineSpacingMultiple, LineSpacingExact>;

// "Auto", "Multiple(1.5)", "Exact(12.0)": the value always with a decimal
// point, in exponent form below 1e-4 and from 1e16 on.
[[nodiscard]] std::string line_spacing_debug_text(const LineSpacing& spacing);

} // namespace quorvane::core::text_edit::api
