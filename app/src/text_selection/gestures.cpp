#include "app/src/text_selection/gestures.hpp"

#include "core/src/text/char_hit.hpp"
#include "core/src/text/text_range.hpp"

#include <algorithm>
#include <cmath>

namespace quorvane::app::text_selection {

namespace {

bool inside(const ui::Rect& r, ui::Vec2 p) {
    return p.x >= r.min.x && p.x <= r.max.x && p.y >= r.min.y && p.y <= r.max.y;
}

bool is_line_break(char32_t c) {
    return c == U'\r' || c == U'\n';
}

// On a character, or inside a line box widened by 12 left and right and 3
// above and below.
bool point_on_text(const core::text::PageText& text, core::text::ViewPoint p) {
    if (core::text::point_on_page_chars(text.chars, p)) {
        return true;
    }
    for (const core::text::PageTextLine& line : text.lines) {
        const float x0 = std::min(line.box.left, line.box.right) - 12;
        const float x1 = std::max(line.box.left, line.box.right) + 12;
        const float y0 = std::min(line.box.top, line.box.bottom) - 3;
        const float y1 = std::max(line.box.top, line.box.bottom) + 3;
        if (core::text::box_has_area(line.box) && p.x >= x0 && p.x <= x1 && p.y >= y0 && p.y <= y1) {
            return true;
        }
    }
    return false;
}

std::optional<std::uint64_t> char_containing(const core::text::PageText& text, core::text::ViewPoint p) {
    for (std::uint64_t i = 0; i < text.chars.size(); ++i) {
        const core::text::TextBox& b = text.chars[i].box;
        if (core::text::box_has_area(b) && p.x >= b.left && p.x <= b.right && p.y >= b.top && p.y <= b.bottom) {
            return i;
        }
    }
    return std::nullopt;
}

struct CharSpan {
    std::uint64_t start = 0;
    std::uint64_t end = 0;
};

CharSpan word_or_line(const core::text::PageText& text, std::uint64_t index, std::uint32_t count) {
    const std::uint64_t n = text.chars.size();
    if (index >= n) {
        return {n, n};
    }
    const std::uint64_t line_index = text.chars[index].line;
    if (count >= 3) {
        std::uint64_t start = index;
        std::uint64_t end = index + 1;
        if (line_index < text.lines.size()) {
            start = std::min<std::uint64_t>(text.lines[line_index].start, n);
            end = std::min<std::uint64_t>(text.lines[line_index].end, n);
        }
        while (end > start && is_line_break(text.chars[end - 1].code_point)) {
            --end;
        }
        return {start, end};
    }
    if (!core::text::page_char_is_word(text.chars, line_index, index)) {
        return {index, index + 1};
    }
    std::uint64_t start = index;
    std::uint64_t end = index + 1;
    while (start > 0 && core::text::page_char_is_word(text.chars, line_index, start - 1)) {
        --start;
    }
    while (end < n && core::text::page_char_is_word(text.chars, line_index, end)) {
        ++end;
    }
    return {start, end};
}

void start_drag(TextSelectionState& state, std::uint64_t page, const PageGeometry& geometry, const PagePointerFrame& frame) {
    const std::optional<ui::Vec2> origin = frame.press_origin ? frame.press_origin : frame.interact_pos;
    if (!origin) {
        return;
    }
    const core::text::ViewPoint p = view_point_to_page(geometry, *origin);
    const core::text::PageText* text = page_text_or_request(state, page);
    const bool extend = frame.shift && state.selection.has_value();
    const bool on_text = text != nullptr && point_on_text(*text, p);
    if (!on_text && state.pan_allowed && !extend) {
        state.panning = true;
        return;
    }
    if (!extend) {
        const std::optional<std::uint64_t> index = text ? core::text::page_char_at_point(*text, p) : std::nullopt;
        state.selection.reset();
        if (index) {
            state.selection = TextSelection{{page, *index}, {page, *index}};
        }
        state.word_range.reset();
        state.selected_object.reset();
        state.pending_object_press.reset();
    }
    state.drag_selecting = state.selection.has_value();
}

void pan(TextSelectionState& state, const PagePointerFrame& frame) {
    if (frame.drag_started && frame.press_origin && frame.interact_pos) {
        state.pan_offset -= (*frame.interact_pos - *frame.press_origin);
    } else {
        state.pan_offset -= frame.drag_delta / std::max(frame.layer_scale, 1e-6f);
    }
}

// Step of click counting; the count of the frame's last primary press on the
// page, with whether Shift was held for it.
std::optional<PagePress> count_clicks(TextSelectionState& state, std::uint64_t page, const PageGeometry& geometry,
                                      const PagePointerFrame& frame, std::uint32_t& count) {
    std::optional<PagePress> last;
    for (const PagePress& press : frame.presses) {
        if (press.button != ui::PointerButton::Primary || !press.on_layer || !inside(geometry.screen, press.pos)) {
            continue;
        }
        std::uint32_t n = 1;
        if (state.last_press && state.last_press->page == page && press.time - state.last_press->time <= multi_click_seconds &&
            std::hypot(press.pos.x - state.last_press->pos.x, press.pos.y - state.last_press->pos.y) <=
                multi_click_distance) {
            n = state.last_press->count + 1;
        }
        state.last_press = LastPress{page, press.pos, press.time, n};
        state.multi_click_handled = false;
        last = press;
        count = n;
    }
    return last;
}

void multi_click(TextSelectionState& state, std::uint64_t page, const PageGeometry& geometry, const PagePress& press,
                 std::uint32_t count) {
    const core::text::PageText* text = page_text_or_request(state, page);
    const core::text::ViewPoint p = view_point_to_page(geometry, press.pos);
    std::optional<std::uint64_t> index;
    if (text != nullptr && !text->chars.empty()) {
        index = char_containing(*text, p);
        if (!index) {
            if (auto nearest = core::text::page_char_at_point(*text, p)) {
                index = std::min<std::uint64_t>(*nearest, text->chars.size() - 1);
            }
        }
    }
    if (index) {
        const CharSpan span = word_or_line(*text, *index, count);
        state.selection = TextSelection{{page, span.start}, {page, span.end}};
        state.word_range = WordRange{{page, span.start}, {page, span.end}};
        if (span.end > span.start) {
            state.selected_object.reset();
            state.pending_object_press.reset();
        }
    } else {
        state.selection.reset();
        state.word_range.reset();
    }
    state.drag_selecting = false;
    state.multi_click_handled = true;
}

// Clicks outside text may select the object under them.
void click_objects(TextSelectionState& state, std::uint64_t page, core::text::ViewPoint p) {
    const core::text::PageText* text = page_text_or_request(state, page);
    if (text != nullptr && core::text::point_on_page_chars(text->chars, p)) {
        state.selected_object.reset();
        state.pending_object_press.reset();
    } else {
        select_object_at(state, page, p);
    }
}

void single_click(TextSelectionState& state, std::uint64_t page, const PageGeometry& geometry, const PagePointerFrame& frame) {
    const core::text::ViewPoint p = view_point_to_page(geometry, *frame.interact_pos);
    const core::text::PageText* text = page_text_or_request(state, page);
    const std::optional<std::uint64_t> index = text ? core::text::page_char_at_point(*text, p) : std::nullopt;
    const bool extend = frame.shift && state.selection.has_value();
    if (index && extend) {
        state.selection->focus = TextPosition{page, *index};
        if (state.word_range) {
            state.selection->anchor =
                state.selection->focus >= state.word_range->start ? state.word_range->start : state.word_range->end;
        }
        load_selection_pages_text(state);
    } else {
        state.selection.reset();
        if (index) {
            state.selection = TextSelection{{page, *index}, {page, *index}};
        }
        state.word_range.reset();
    }
    if (state.objects_selectable && !extend) {
        click_objects(state, page, p);
    }
}

} // namespace

GestureOutcome apply_page_gestures(
    TextSelectionState& state, std::uint64_t page, const PageGeometry& geometry, const PagePointerFrame& frame) {
    GestureOutcome outcome;
    for (const PagePress& press : frame.presses) {
        if (!inside(geometry.screen, press.pos)) {
            continue;
        }
        state.pressed_on_page = true;
        if (state.objects_selectable && press.on_layer) {
            (void)page_data::page_objects_or_request(
                state.page_data, state.repaint_handle ? &*state.repaint_handle : nullptr,
                state.document ? &*state.document : nullptr, page);
        }
    }
    if (state.pending_object_press && state.pending_object_press->page == page &&
        state.page_data.objects.contains(page)) {
        select_object_at(state, page, state.pending_object_press->point);
        outcome.repaint = true;
    }
    if (frame.hover_pos) {
        const core::text::PageText* text = page_text_or_request(state, page);
        outcome.text_cursor =
            text != nullptr && core::text::point_on_page_chars(text->chars, view_point_to_page(geometry, *frame.hover_pos));
    }
    if (frame.drag_started) {
        start_drag(state, page, geometry, frame);
    }
    if (frame.dragged && state.panning) {
        pan(state, frame);
    }
    std::uint32_t count = 0;
    const std::optional<PagePress> press = count_clicks(state, page, geometry, frame, count);
    if (press && count >= 2 && !press->shift) {
        multi_click(state, page, geometry, *press, count);
    }
    if (frame.clicked && !state.multi_click_handled && frame.interact_pos) {
        single_click(state, page, geometry, frame);
    }
    if (frame.secondary_clicked && state.objects_selectable && frame.interact_pos) {
        click_objects(state, page, view_point_to_page(geometry, *frame.interact_pos));
    }
    return outcome;
}

bool update_drag_selection(TextSelectionState& state, std::optional<ui::Vec2> pointer, bool any_button_down) {
    bool repaint = false;
    if (state.drag_selecting && pointer && !state.drawn_pages.empty()) {
        const DrawnPage* nearest = nullptr;
        float best = 0;
        for (const DrawnPage& drawn : state.drawn_pages) {
            const ui::Rect& r = drawn.geometry.screen;
            const float dx = std::max({r.min.x - pointer->x, 0.0f, pointer->x - r.max.x});
            const float dy = std::max({r.min.y - pointer->y, 0.0f, pointer->y - r.max.y});
            const float d = dx * dx + dy * dy;
            if (nearest == nullptr || d < best) {
                nearest = &drawn;
                best = d;
            }
        }
        const core::text::PageText* text = page_text_or_request(state, nearest->page);
        std::optional<std::uint64_t> index;
        if (text != nullptr) {
            const ui::Rect& r = nearest->geometry.screen;
            if (pointer->y > r.max.y) {
                index = text->chars.size();
            } else if (pointer->y < r.min.y) {
                index = 0;
            } else {
                index = core::text::page_char_at_point(*text, view_point_to_page(nearest->geometry, *pointer));
            }
        }
        const TextPosition focus{nearest->page, index.value_or(0)};
        if (index && state.selection && focus != state.selection->focus) {
            const bool page_changed = focus.page != state.selection->focus.page;
            state.selection->focus = focus;
            if (page_changed) {
                load_selection_pages_text(state);
            }
            repaint = true;
        }
    }
    if (!any_button_down) {
        state.drag_selecting = false;
        state.panning = false;
    }
    return repaint;
}

std::vector<HighlightShape> page_highlights(
    TextSelectionState& state, std::uint64_t page, const PageGeometry& geometry, const search::TextSearch* search) {
    std::vector<HighlightShape> shapes;
    if (search != nullptr && search->active) {
        const auto& results = search->results;
        auto it = std::partition_point(results.begin(), results.end(), [&](const search::SearchResult& r) {
            return r.page < page;
        });
        for (; it != results.end() && it->page == page; ++it) {
            const bool current = search->current && *search->current == static_cast<std::size_t>(it - results.begin());
            for (const core::text::RangeRect& rect : it->rects) {
                const ui::Rect screen = page_rect_to_view(geometry, rect);
                shapes.push_back({current ? HighlightShape::Kind::CurrentHit : HighlightShape::Kind::SearchHit, screen});
                if (current) {
                    shapes.push_back({HighlightShape::Kind::CurrentHitOutline,
                                      ui::Rect{{screen.min.x - 1, screen.min.y - 1}, {screen.max.x + 1, screen.max.y + 1}}});
                }
            }
        }
    }
    if (state.selection) {
        const auto it = state.page_data.text.find(page);
        if (it != state.page_data.text.end() && it->second) {
            if (const auto range = selection_range_on_page(*state.selection, page, it->second->chars.size())) {
                for (const core::text::RangeRect& rect :
                     core::text::page_text_range_rects(*it->second, range->start, range->end)) {
                    const ui::Rect screen = page_rect_to_view(geometry, rect);
                    shapes.push_back({HighlightShape::Kind::Selection, screen});
                    state.selection_bounds = state.selection_bounds ? state.selection_bounds->union_with(screen) : screen;
                }
            }
        }
    }
    return shapes;
}

std::optional<std::array<ui::Vec2, 4>>
selected_object_outline(const TextSelectionState& state, std::uint64_t page, const PageGeometry& geometry) {
    if (!state.selected_object || state.selected_object->page != page) {
        return std::nullopt;
    }
    std::array<ui::Vec2, 4> out{};
    for (std::size_t i = 0; i < 4; ++i) {
        const core::text::ViewPoint p = state.selected_object->object.quad[i];
        const ui::Rect r = page_rect_to_view(geometry, {p.x, p.y, p.x, p.y});
        out[i] = r.min;
    }
    return out;
}

} // namespace quorvane::app::text_selection
