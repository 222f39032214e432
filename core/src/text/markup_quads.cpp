#include "core/src/text/markup_quads.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace quorvane::core::text {

namespace {

bool has_area(const TextBox& box) {
    return box.right > box.left && box.bottom > box.top;
}

bool printable(char32_t ch) {
    return ch >= 0x20 && !(ch >= 0x7F && ch <= 0x9F);
}

// min/max that pass over a NaN on the new side.
void widen(float& low, float& high, float new_low, float new_high) {
    if (!std::isnan(new_low)) {
        low = std::isnan(low) ? new_low : std::min(low, new_low);
    }
    if (!std::isnan(new_high)) {
        high = std::isnan(high) ? new_high : std::max(high, new_high);
    }
}

// 0 →, 1 ↓ (growing y), 2 ←, 3 ↑, from the first to the last drawn character.
int line_direction(const PageText& text, const PageTextLine& line) {
    std::optional<std::array<float, 2>> first;
    std::array<float, 2> last{0, 0};
    for (std::uint64_t i = line.start; i < line.end && i < text.chars.size(); ++i) {
        const PageTextChar& c = text.chars[i];
        if (!has_area(c.box) || c.generated) {
            continue;
        }
        const std::array<float, 2> centre{(c.box.left + c.box.right) / 2, (c.box.top + c.box.bottom) / 2};
        if (!first) {
            first = centre;
        }
        last = centre;
    }
    if (!first) {
        return 0;
    }
    const float dx = last[0] - (*first)[0];
    const float dy = last[1] - (*first)[1];
    if (std::fabs(dx) >= std::fabs(dy)) {
        return dx >= 0 ? 0 : 2;
    }
    return dy >= 0 ? 1 : 3;
}

} // namespace

std::vector<Quad> page_text_range_quads(const PageText& text, std::size_t start, std::size_t end) {
    std::vector<Quad> quads;
    const std::size_t count = text.chars.size();
    const std::size_t bound = std::min(end, count);
    if (start >= bound) {
        return quads;
    }
    const std::uint64_t first_line = text.chars[std::min(start, count)].line;
    const std::uint64_t last_line = text.chars[bound - 1].line;
    for (std::uint64_t l = first_line; l <= last_line && l < text.lines.size(); ++l) {
        const PageTextLine& line = text.lines[l];
        std::optional<std::array<float, 4>> box;
        for (std::uint64_t i = std::max<std::uint64_t>(line.start, start); i < line.end && i < bound; ++i) {
            const PageTextChar& c = text.chars[i];
            if (!has_area(c.box) || !printable(c.code_point)) {
                continue;
            }
            if (!box) {
                box = std::array<float, 4>{c.box.left, c.box.top, c.box.right, c.box.bottom};
                continue;
            }
            widen((*box)[0], (*box)[2], c.box.left, c.box.right);
            widen((*box)[1], (*box)[3], c.box.top, c.box.bottom);
        }
        if (!box) {
            continue;
        }
        const auto& b = *box;
        const std::array<std::array<float, 2>, 4> corners{{{b[0], b[1]}, {b[2], b[1]}, {b[2], b[3]}, {b[0], b[3]}}};
        const int k = line_direction(text, line);
        quads.push_back(Quad{corners[k], corners[(k + 1) % 4], corners[(k + 3) % 4], corners[(k + 2) % 4]});
    }
    return quads;
}

std::array<float, 4> quad_bounds(const Quad& quad) {
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    std::array<float, 4> bounds{nan, nan, nan, nan};
    for (const auto& point : quad) {
        widen(bounds[0], bounds[2], point[0], point[0]);
        widen(bounds[1], bounds[3], point[1], point[1]);
    }
    return bounds;
}

} // namespace quorvane::core::text
