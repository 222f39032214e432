#include "platform/pdfium/src/bidi.hpp"

#include <algorithm>
#include <numeric>

namespace quorvane::platform::pdfium {

namespace {

// The four directions PDFium tells apart.
enum class Direction { neutral, left, left_weak, right };

bool is_right_to_left_mark(unsigned int c) {
    // Combining marks of Hebrew and Arabic, which follow their base letter.
    return (c >= 0x0591 && c <= 0x05BD) || c == 0x05BF || c == 0x05C1 || c == 0x05C2 ||
           c == 0x05C4 || c == 0x05C5 || c == 0x05C7 || (c >= 0x0610 && c <= 0x061A) ||
           (c >= 0x064B && c <= 0x065F) || c == 0x0670 || (c >= 0x06D6 && c <= 0x06ED);
}

bool is_right_to_left(unsigned int c) {
    return (c >= first_right_to_left && c <= 0x08FF) || (c >= 0xFB1D && c <= 0xFDFF) ||
           (c >= 0xFE70 && c <= 0xFEFE) || (c >= 0x10800 && c <= 0x10FFF) ||
           (c >= 0x1E800 && c <= 0x1EFFF);
}

Direction ascii_direction(unsigned int c) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) {
        return Direction::left;
    }
    // Digits and the separators and terminators that go with numbers.
    if ((c >= '0' && c <= '9') || c == '+' || c == '-' || c == '#' || c == '$' || c == '%' ||
        c == ',' || c == '.' || c == '/' || c == ':') {
        return Direction::left_weak;
    }
    // Controls other than the white-space ones are boundary neutrals,
    // which PDFium counts with the weak characters.
    if (c < 0x20 && !(c >= 0x09 && c <= 0x0D) && !(c >= 0x1C && c <= 0x1F)) {
        return Direction::left_weak;
    }
    return Direction::neutral;
}

Direction direction_of(unsigned int c) {
    if (c < 0x80) {
        return ascii_direction(c);
    }
    if (is_right_to_left_mark(c) || (c >= 0x0660 && c <= 0x0669) || (c >= 0x06F0 && c <= 0x06F9) ||
        (c >= 0x0300 && c <= 0x036F) || c == 0x00AD || (c >= 0x200B && c <= 0x200D) ||
        (c >= 0x7F && c <= 0x9F && c != 0x85) || c == 0xA0 || (c >= 0xA2 && c <= 0xA5) ||
        c == 0xB0 || c == 0xB1) {
        return Direction::left_weak;
    }
    if (is_right_to_left(c)) {
        return Direction::right;
    }
    // White space, general punctuation and symbols.
    if (c == 0x85 || c == 0xA1 || (c >= 0xA6 && c <= 0xBF && c != 0xAA && c != 0xB5 && c != 0xBA) ||
        c == 0xD7 || c == 0xF7 || (c >= 0x2000 && c <= 0x206F) || (c >= 0x2190 && c <= 0x2BFF) ||
        c == 0x3000) {
        return Direction::neutral;
    }
    return Direction::left;
}

struct Segment {
    Direction direction;
    std::size_t start;
    std::size_t count;
};

std::vector<Segment> segments_of(std::span<const unsigned int> line) {
    std::vector<Segment> segments;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const Direction d = direction_of(line[i]);
        if (segments.empty() || segments.back().direction != d) {
            segments.push_back({d, i, 0});
        }
        ++segments.back().count;
    }
    return segments;
}

} // namespace

std::vector<std::size_t> text_page_line_order(std::span<const unsigned int> line) {
    std::vector<std::size_t> order(line.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::vector<Segment> segments = segments_of(line);
    const auto count = [&](Direction d) {
        return std::count_if(
            segments.begin(), segments.end(), [d](const Segment& s) { return s.direction == d; });
    };
    const auto right = count(Direction::right);
    if (right == 0) {
        return order;
    }
    // A line mostly right to left reads its runs from the right.
    Direction current = Direction::left;
    if (right >= count(Direction::left)) {
        std::reverse(segments.begin(), segments.end());
        current = Direction::right;
    }
    order.clear();
    for (const Segment& s : segments) {
        if (s.direction == Direction::right ||
            (s.direction == Direction::neutral && current == Direction::right)) {
            current = Direction::right;
            for (std::size_t m = s.start + s.count; m > s.start; --m) {
                order.push_back(m - 1);
            }
        } else {
            if (s.direction != Direction::left_weak) {
                current = Direction::left;
            }
            for (std::size_t m = s.start; m < s.start + s.count; ++m) {
                order.push_back(m);
            }
        }
    }
    return order;
}

} // namespace quorvane::platform::pdfium
