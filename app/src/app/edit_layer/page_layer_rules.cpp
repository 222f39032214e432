#include "app/src/app/edit_layer/page_layer_rules.hpp"

#include "app/src/ui/input.hpp"

#include <algorithm>
#include <fmt/format.h>

namespace quorvane::app::app::edit_layer {

namespace {

constexpr float smallest_extent = 1.1920929e-7f;
constexpr std::uint32_t hidden_flag = 0x02;
constexpr std::uint32_t no_view_flag = 0x20;
constexpr float hatch_step = 4.0f;

bool inside_with_edges(ui::Rect rect, ui::Vec2 pos) {
    return pos.x >= rect.min.x && pos.x <= rect.max.x && pos.y >= rect.min.y && pos.y <= rect.max.y;
}

bool zone_holds(const std::array<float, 4>& zone, std::array<float, 2> point) {
    const float x0 = std::min(zone[0], zone[2]);
    const float x1 = std::max(zone[0], zone[2]);
    const float y0 = std::min(zone[1], zone[3]);
    const float y1 = std::max(zone[1], zone[3]);
    return point[0] >= x0 && point[0] <= x1 && point[1] >= y0 && point[1] <= y1;
}

std::string_view yes_no(bool value) {
    return value ? "oui" : "non";
}

} // namespace

std::optional<std::array<float, 2>>
screen_to_page_point(ui::Rect rect, std::array<float, 2> page_size, ui::Vec2 pos) {
    if (!inside_with_edges(rect, pos)) {
        return std::nullopt;
    }
    const float width = std::max(rect.width(), smallest_extent);
    const float height = std::max(rect.height(), smallest_extent);
    return std::array<float, 2>{
        (pos.x - rect.min.x) * page_size[0] / width, (pos.y - rect.min.y) * page_size[1] / height};
}

std::optional<std::uint64_t>
hit_redaction_mark(const std::vector<RedactionMarkZones>& marks, std::array<float, 2> point) {
    for (auto mark = marks.rbegin(); mark != marks.rend(); ++mark) {
        if ((mark->flags & (hidden_flag | no_view_flag)) != 0) {
            continue;
        }
        if (std::ranges::any_of(mark->zones, [&](const auto& zone) { return zone_holds(zone, point); })) {
            return mark->id;
        }
    }
    return std::nullopt;
}

PagePointerEvents primary_events_in(const std::vector<ui::Event>& events, ui::Rect rect) {
    PagePointerEvents out;
    for (const ui::Event& event : events) {
        if (event.kind != ui::Event::Kind::PointerButton || event.button != ui::PointerButton::Primary ||
            !inside_with_edges(rect, event.pos)) {
            continue;
        }
        (event.pressed ? out.pressed : out.released) = true;
    }
    return out;
}

std::string pointer_journal_line(PagePointerEvents events, const PointerJournalState& state) {
    if (!events.pressed && !events.released) {
        return {};
    }
    const std::string_view action = events.pressed && events.released ? "appui et relâché"
                                    : events.pressed                   ? "appui"
                                                                       : "relâché";
    return fmt::format(
        "Modifier, {} page {} : couche {}, outil {} {}, image {}, saisie {}", action, state.page,
        yes_no(state.page_data), state.tool_mode, state.tool_target, state.image_selected, state.text_input);
}

std::vector<std::pair<ui::Vec2, ui::Vec2>> hatch_lines(ui::Rect rect) {
    std::vector<std::pair<ui::Vec2, ui::Vec2>> lines;
    const float height = rect.height();
    if (!(height > 0.0f) || !(rect.width() > 0.0f)) {
        return lines;
    }
    // A line starting at (x, bottom) rises to (x + height, top); clipped to
    // the rectangle's left and right edges.
    for (float x = rect.min.x - height; x < rect.max.x; x += hatch_step) {
        float x0 = x;
        float y0 = rect.max.y;
        float x1 = x + height;
        float y1 = rect.min.y;
        if (x0 < rect.min.x) {
            y0 -= rect.min.x - x0;
            x0 = rect.min.x;
        }
        if (x1 > rect.max.x) {
            y1 += x1 - rect.max.x;
            x1 = rect.max.x;
        }
        if (x1 > x0) {
            lines.emplace_back(ui::Vec2{x0, y0}, ui::Vec2{x1, y1});
        }
    }
    return lines;
}

} // namespace quorvane::app::app::edit_layer
