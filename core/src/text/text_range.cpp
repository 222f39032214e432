#include "core/src/text/text_range.hpp"

#include "core/src/support/utf8.hpp"

#include <algorithm>

namespace quorvane::core::text {

namespace {

bool is_range_break(char32_t c) {
    return c == U'\r' || c == U'\n';
}

bool left_out(char32_t c) {
    if (c >= 0xFFFD && c <= 0xFFFF) {
        return true;
    }
    const bool control = c < 0x20 || (c >= 0x7F && c < 0xA0);
    return control && c != U'\t' && c != 0x02;
}

void trim_spaces(std::string& out) {
    while (!out.empty() && (out.back() == ' ' || out.back() == '\t')) {
        out.pop_back();
    }
}

void push_line_feed(std::string& out) {
    trim_spaces(out);
    if (!out.empty() && out.back() != '\n') {
        out.push_back('\n');
    }
}

} // namespace

bool box_has_area(const TextBox& box) noexcept {
    return box.left < box.right && box.top < box.bottom;
}

std::string
page_text_range_to_string(const PageText& text, std::uint64_t first, std::uint64_t end, bool skip_hidden) {
    const std::uint64_t stop = std::min<std::uint64_t>(end, text.chars.size());
    std::string out;
    bool have_previous = false;
    std::uint64_t previous_line = 0;
    for (std::uint64_t i = first; i < stop; ++i) {
        const PageTextChar& c = text.chars[i];
        if (have_previous && c.line != previous_line) {
            push_line_feed(out);
        }
        have_previous = true;
        previous_line = c.line;
        if (skip_hidden && c.hidden) {
            continue;
        }
        if (is_range_break(c.code_point)) {
            push_line_feed(out);
        } else if (c.code_point == 0x02) {
            out.push_back('-');
        } else if (!left_out(c.code_point)) {
            support::append_utf8(out, c.code_point);
        }
    }
    trim_spaces(out);
    return out;
}

std::vector<RangeRect>
page_text_range_rects(const PageText& text, std::uint64_t start, std::uint64_t end) {
    const std::uint64_t stop = std::min<std::uint64_t>(end, text.chars.size());
    std::vector<RangeRect> rects;
    bool open = false;       // a run has started
    bool has_box = false;    // the run has a usable box
    std::uint64_t line = 0;
    RangeRect current{};
    const auto close_run = [&] {
        if (open && has_box) {
            rects.push_back(current);
        }
        open = false;
        has_box = false;
    };
    for (std::uint64_t i = start; i < stop; ++i) {
        const PageTextChar& c = text.chars[i];
        if (!open || c.line != line) {
            close_run();
            open = true;
            line = c.line;
        }
        if (is_range_break(c.code_point) || !box_has_area(c.box)) {
            continue;
        }
        if (!has_box) {
            current = {c.box.left, c.box.top, c.box.right, c.box.bottom};
            has_box = true;
        } else {
            current[0] = std::min(current[0], c.box.left);
            current[1] = std::min(current[1], c.box.top);
            current[2] = std::max(current[2], c.box.right);
            current[3] = std::max(current[3], c.box.bottom);
        }
    }
    close_run();
    return rects;
}

} // namespace quorvane::core::text
