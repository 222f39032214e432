// The fourteen standard fonts: their metrics (from the published AFM texts
// compiled into the program), the recognition of their names and aliases, and
// the style facts any font name gives.
#pragma once

#include "core/src/text_edit/fonts/pdf_font.hpp"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace quorvane::core::text_edit::fonts {

// Index order: Courier 0-3, Helvetica 4-7, Times 8-11 (base + 2 x italic +
// bold), Symbol 12, ZapfDingbats 13.
struct Standard14Metrics {
    std::string font_name{};
    std::array<std::optional<std::string>, 256> builtin_encoding{};
    std::unordered_map<std::string, float> widths{};
    std::vector<float> font_bbox{};
    float cap_height = 0;
    float ascender = 0;
    float descender = 0;
    float italic_angle = 0;
    bool fixed_pitch = false;
    bool bold = false;
};

// Parses one AFM text.
[[nodiscard]] Standard14Metrics parse_afm_metrics(std::string_view text);
[[nodiscard]] std::array<Standard14Metrics, 14> build_standard14_metrics();
// Built on first use, shared read-only.
[[nodiscard]] const std::array<Standard14Metrics, 14>& standard14_metrics();

[[nodiscard]] std::optional<std::uint8_t> standard14_font_for_name(std::string_view name);

// Name-based style facts: the name without subset tag, bold/italic/serif/
// fixed pitch from words of the name, and metrics of a recognised standard
// font.
[[nodiscard]] FontInfo font_style_from_name(std::string_view name);

// "ABCDEF+Name" -> "Name"; other names unchanged.
[[nodiscard]] std::string_view strip_font_subset_tag(std::string_view name);

} // namespace quorvane::core::text_edit::fonts
