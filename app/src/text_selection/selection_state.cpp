#include "app/src/text_selection/selection_state.hpp"

#include "core/src/text/text_range.hpp"

#include <algorithm>

namespace quorvane::app::text_selection {

namespace {

constexpr float smallest_size = 1.1920929e-7f;
constexpr std::size_t most_pages_read_here = 8;

// Page-space normalised (p, q) to screen-normalised (u, v).
std::pair<float, float> page_to_screen_unit(float p, float q, std::uint8_t rotation) {
    switch (rotation % 4) {
    case 1: return {1 - q, p};
    case 2: return {1 - p, 1 - q};
    case 3: return {q, 1 - p};
    default: return {p, q};
    }
}

std::uint64_t utf8_length(const std::string& text) {
    return static_cast<std::uint64_t>(std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

void cut_to_characters(std::string& text, std::uint64_t limit) {
    std::uint64_t seen = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
            if (seen == limit) {
                text.resize(i);
                return;
            }
            ++seen;
        }
    }
}

} // namespace

core::text::ViewPoint view_point_to_page(const PageGeometry& geometry, ui::Vec2 point) {
    const float w = std::max(geometry.screen.max.x - geometry.screen.min.x, smallest_size);
    const float h = std::max(geometry.screen.max.y - geometry.screen.min.y, smallest_size);
    const float u = (point.x - geometry.screen.min.x) / w;
    const float v = (point.y - geometry.screen.min.y) / h;
    float p = u;
    float q = v;
    switch (geometry.rotation % 4) {
    case 1: p = v; q = 1 - u; break;
    case 2: p = 1 - u; q = 1 - v; break;
    case 3: p = 1 - v; q = u; break;
    default: break;
    }
    return {p * geometry.width, q * geometry.height};
}

ui::Rect page_rect_to_view(const PageGeometry& geometry, const core::text::RangeRect& rect) {
    const float pw = std::max(geometry.width, smallest_size);
    const float ph = std::max(geometry.height, smallest_size);
    const float sw = geometry.screen.max.x - geometry.screen.min.x;
    const float sh = geometry.screen.max.y - geometry.screen.min.y;
    const auto [u0, v0] = page_to_screen_unit(rect[0] / pw, rect[1] / ph, geometry.rotation);
    const auto [u1, v1] = page_to_screen_unit(rect[2] / pw, rect[3] / ph, geometry.rotation);
    const ui::Vec2 a{geometry.screen.min.x + u0 * sw, geometry.screen.min.y + v0 * sh};
    const ui::Vec2 b{geometry.screen.min.x + u1 * sw, geometry.screen.min.y + v1 * sh};
    return ui::Rect{{std::min(a.x, b.x), std::min(a.y, b.y)}, {std::max(a.x, b.x), std::max(a.y, b.y)}};
}

const core::text::PageText* page_text_or_request(TextSelectionState& state, std::uint64_t page) {
    page_data::PageDataStore& store = state.page_data;
    const auto it = store.text.find(page);
    const bool handles = state.repaint_handle && state.document && *state.document;
    if (it != store.text.end()) {
        if (handles) {
            page_data::touch_page_data(store, page_data::PageDataKind::Text, page);
        }
        return it->second ? &*it->second : nullptr;
    }
    if (handles) {
        page_data::request_page_data(store, *state.repaint_handle, *state.document, page_data::PageDataKind::Text, page);
    }
    return nullptr;
}

std::optional<PageRange>
selection_range_on_page(const TextSelection& selection, std::uint64_t page, std::uint64_t count) {
    const TextPosition first = selection.first();
    const TextPosition last = selection.last();
    if (page < first.page || page > last.page) {
        return std::nullopt;
    }
    const std::uint64_t start = page == first.page ? std::min(first.index, count) : 0;
    const std::uint64_t end = page == last.page ? std::max(std::min(last.index, count), start) : count;
    return PageRange{start, end};
}

void load_selection_pages_text(TextSelectionState& state) {
    if (!state.selection || !state.repaint_handle || !state.document || !*state.document) {
        return;
    }
    const std::uint64_t first = state.selection->first().page;
    const std::uint64_t last = state.selection->last().page;
    std::vector<std::uint64_t> missing;
    for (std::uint64_t page = first; page <= last && missing.size() <= most_pages_read_here; ++page) {
        if (!state.page_data.text.contains(page)) {
            missing.push_back(page);
        }
        if (page == last) {
            break;
        }
    }
    if (missing.size() > most_pages_read_here) {
        return;
    }
    for (const std::uint64_t page : missing) {
        (void)page_data::page_data_lookup(state.page_data, **state.document, page);
    }
}

std::optional<SinglePageRange> single_page_selection_range(const TextSelectionState& state) {
    if (!state.selection || state.selection->anchor == state.selection->focus ||
        state.selection->anchor.page != state.selection->focus.page) {
        return std::nullopt;
    }
    const std::uint64_t page = state.selection->anchor.page;
    const auto it = state.page_data.text.find(page);
    if (it == state.page_data.text.end() || !it->second) {
        return std::nullopt;
    }
    const std::uint64_t count = it->second->chars.size();
    const TextPosition first = state.selection->first();
    const TextPosition last = state.selection->last();
    return SinglePageRange{page, std::min(first.index, count), std::min(last.index, count)};
}

std::optional<std::string> collect_selected_text(const TextSelectionState& state, std::uint64_t limit) {
    if (!state.selection) {
        return std::nullopt;
    }
    const TextSelection& selection = *state.selection;
    std::string out;
    bool any = false;
    const auto& pages = state.page_data.text;
    for (auto it = pages.lower_bound(selection.first().page);
         it != pages.end() && it->first <= selection.last().page; ++it) {
        if (!it->second) {
            continue;
        }
        const auto range = selection_range_on_page(selection, it->first, it->second->chars.size());
        const std::string text = core::text::page_text_range_to_string(*it->second, range->start, range->end, true);
        if (text.empty()) {
            continue;
        }
        if (any) {
            out.push_back('\n');
        }
        out += text;
        any = true;
        if (utf8_length(out) >= limit) {
            cut_to_characters(out, limit);
            break;
        }
    }
    if (!any) {
        return std::nullopt;
    }
    return out;
}

bool selection_has_text(const TextSelectionState& state) {
    if (!state.selection) {
        return false;
    }
    const TextPosition first = state.selection->first();
    if (first.page == 0 && first.index == 0 && state.selection->last().index == end_of_page) {
        return true;
    }
    return collect_selected_text(state, 1).has_value();
}

void clear_page_selection(TextSelectionState& state) {
    state.selection.reset();
    state.selected_object.reset();
    state.pending_object_press.reset();
}

void select_all_text(TextSelectionState& state, std::uint64_t page_count) {
    if (page_count == 0) {
        return;
    }
    state.selection = TextSelection{{0, 0}, {page_count - 1, end_of_page}};
    state.word_range.reset();
    state.drag_selecting = false;
    state.selected_object.reset();
    state.pending_object_press.reset();
}

void select_object_at(TextSelectionState& state, std::uint64_t page, core::text::ViewPoint point) {
    state.pending_object_press.reset();
    const auto found = state.page_data.objects.find(page);
    if (found == state.page_data.objects.end()) {
        state.selected_object.reset();
        state.pending_object_press = PendingObjectPress{page, point};
        return;
    }
    const std::vector<core::text::PageObjectInfo>& objects = found->second;
    for (std::size_t i = objects.size(); i-- > 0;) {
        if (core::text::quad_contains_point(objects[i].quad, point.x, point.y, 2.0f)) {
            state.selected_object = SelectedObject{objects[i], page, i};
            state.selection.reset();
            return;
        }
    }
    state.selected_object.reset();
}

void reset_page_data_and_selection(TextSelectionState& state) {
    page_data::reset_page_data(state.page_data);
    state.line_cache.clear();
    state.selection.reset();
    state.drag_selecting = false;
    state.selected_object.reset();
    state.pending_object_press.reset();
    if (state.copy_job) {
        state.copy_job->stop->store(true);
        state.stopped_jobs.adopt(std::move(state.copy_job->thread));
        state.copy_job.reset();
    }
}

} // namespace quorvane::app::text_selection
