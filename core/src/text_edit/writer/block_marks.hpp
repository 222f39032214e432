// The property dictionary of the block mark around an edited block: where the
// block stands, its width, alignment, line breaks and paragraph settings, so
// that the interpreter rebuilds the same layout when the page is opened for
// editing again instead of guessing it from glyph positions.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quorvane::core::text_edit::writer {

struct ParagraphLayout {
    enum class Spacing : std::uint8_t { Automatic, Multiple, Exact };
    std::optional<float> first_line_indent{};
    Spacing spacing = Spacing::Automatic;
    float spacing_value = 0; // the factor (multiple) or the length (exact)
    float space_before = 0;
    float space_after = 0;
    float left_indent = 0;
    float right_indent = 0;
    std::uint8_t list_kind = 2; // 0 bullet, 1 numbered, 2 none
    std::uint8_t list_level = 0;
};

struct BlockMarkProperties {
    std::vector<ParagraphLayout> paragraphs{};
    std::vector<std::uint64_t> line_breaks{}; // LB: positions of U+2028
    std::vector<std::uint64_t> soft_breaks{}; // WB
    std::optional<float> height{};
    std::optional<float> fit{};
    float origin_x = 0;
    float origin_y = 0;
    float width = 0;
    float ls = 0;
    float lz = 0;
    float fi = 0;
    std::uint8_t alignment = 0;
};

// "<</V 1 /O [x y] /W w /A a /LS … /LZ … /FI …[ /H h][ /Fit f][ /LB […]][ /WB […]] /P [<<…>> …]>>".
[[nodiscard]] std::string format_block_properties(const BlockMarkProperties& properties);

} // namespace quorvane::core::text_edit::writer
