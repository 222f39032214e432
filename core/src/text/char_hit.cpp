#include "core/src/text/char_hit.hpp"

#include "core/src/text/text_range.hpp"

#include <unicode/uchar.h>

#include <cmath>
#include <limits>

namespace quorvane::core::text {

namespace {

bool is_hit_break(char32_t c) {
    return c == U'\r' || c == U'\n';
}

bool reads_vertically(const PageTextLine& line) {
    return line.vertical || line.rotation % 2 == 1;
}

float interval_distance(float value, float low, float high) {
    if (value < low) {
        return low - value;
    }
    if (value > high) {
        return value - high;
    }
    return 0;
}

// The position along the reading direction of a line turned by `rotation`.
float along(float x, float y, std::uint8_t rotation) {
    switch (rotation % 4) {
    case 1: return y;
    case 2: return -x;
    case 3: return -y;
    default: return x;
    }
}

bool is_letter(char32_t c) {
    return u_isalpha(static_cast<UChar32>(c)) != 0;
}

bool letter_of_line(std::span<const PageTextChar> chars, std::uint64_t line, std::uint64_t index) {
    return index < chars.size() && chars[index].line == line && is_letter(chars[index].code_point);
}

} // namespace

std::optional<std::uint64_t> page_char_at_point(const PageText& text, ViewPoint point) {
    const PageTextLine* best = nullptr;
    float best_across = std::numeric_limits<float>::infinity();
    float best_along = std::numeric_limits<float>::infinity();
    for (const PageTextLine& line : text.lines) {
        if (!box_has_area(line.box)) {
            continue;
        }
        const float dx = interval_distance(point.x, line.box.left, line.box.right);
        const float dy = interval_distance(point.y, line.box.top, line.box.bottom);
        const bool vertical = reads_vertically(line);
        const float across = vertical ? dx : dy;
        const float along_line = vertical ? dy : dx;
        if (best == nullptr || across < best_across || (across == best_across && along_line < best_along)) {
            best = &line;
            best_across = across;
            best_along = along_line;
        }
    }
    if (best == nullptr) {
        return std::nullopt;
    }
    const std::uint64_t end = std::min<std::uint64_t>(best->end, text.chars.size());
    const float target = along(point.x, point.y, best->rotation);
    std::uint64_t after_last = best->start;
    for (std::uint64_t i = best->start; i < end; ++i) {
        const PageTextChar& c = text.chars[i];
        if (is_hit_break(c.code_point)) {
            continue;
        }
        after_last = i + 1;
        if (!box_has_area(c.box)) {
            continue;
        }
        const float cx = (c.box.left + c.box.right) / 2;
        const float cy = (c.box.top + c.box.bottom) / 2;
        if (along(cx, cy, best->rotation) > target) {
            return i;
        }
    }
    return after_last;
}

bool point_on_page_chars(std::span<const PageTextChar> chars, ViewPoint point) {
    for (const PageTextChar& c : chars) {
        if (box_has_area(c.box) && point.x >= c.box.left && point.x <= c.box.right && point.y >= c.box.top &&
            point.y <= c.box.bottom) {
            return true;
        }
    }
    return false;
}

bool is_word_code_point(char32_t c) {
    if (c < 0x80) {
        return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z') || (c >= U'0' && c <= U'9') || c == U'_';
    }
    return (c > 0xA9 && is_letter(c)) ||
           (c >= 0xB2 && (U_GET_GC_MASK(static_cast<UChar32>(c)) & (U_GC_N_MASK)) != 0);
}

bool page_char_is_word(std::span<const PageTextChar> chars, std::uint64_t line, std::uint64_t index) {
    if (index >= chars.size() || chars[index].line != line) {
        return false;
    }
    const char32_t c = chars[index].code_point;
    if (is_word_code_point(c)) {
        return true;
    }
    if (c == 0x27 || c == 0x2019) {
        return index > 0 && letter_of_line(chars, line, index - 1) && letter_of_line(chars, line, index + 1);
    }
    return false;
}

} // namespace quorvane::core::text
