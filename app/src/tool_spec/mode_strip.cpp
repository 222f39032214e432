#include "app/src/tool_spec/mode_strip.hpp"

#include "app/src/app/app_state.hpp"

#include <algorithm>
#include <cassert>
#include <cstdlib>

namespace quorvane::app::tool_spec {

namespace {

struct PlacedTool {
    const ToolSpec* tool = nullptr;
    const StripPlacement* placement = nullptr;
};

StripEntry entry_of(const PlacedTool& placed) {
    return StripEntry{
        placed.tool->icon, placed.placement->label, placed.placement->tip, placed.tool->command};
}

std::vector<StripItem> items_of(const std::vector<PlacedTool>& placed) {
    std::vector<StripItem> items;
    for (const PlacedTool& p : placed) {
        if (p.placement->placement == strip_group_member) {
            if (!items.empty()) {
                if (auto* group = std::get_if<StripGroup>(&items.back());
                    group != nullptr && group->group == p.placement->group) {
                    group->members.push_back(entry_of(p));
                    continue;
                }
            }
            items.emplace_back(
                StripGroup{{entry_of(p)}, p.placement->group, p.placement->grouped == 1});
        } else {
            items.emplace_back(entry_of(p));
        }
    }
    // A group left with one member is shown as that member alone (the
    // insert group keeps its own drop-down button).
    for (StripItem& item : items) {
        if (auto* group = std::get_if<StripGroup>(&item);
            group != nullptr && group->members.size() == 1 && group->group != insert_group_id) {
            item = StripEntry{group->members.front()};
        }
    }
    return items;
}

ModeStripRegistry build_registry() {
    std::array<std::vector<PlacedTool>, 6> main;
    std::array<std::vector<PlacedTool>, 6> extras;
    for (const ToolSpec& tool : tool_table()) {
        auto place = [&](const StripPlacement& placement) {
            const auto mode = static_cast<std::size_t>(placement.mode);
            if (mode >= main.size()) {
                return;
            }
            if (placement.placement == strip_single || placement.placement == strip_group_member) {
                main[mode].push_back({&tool, &placement});
            } else if (placement.placement == strip_extra) {
                extras[mode].push_back({&tool, &placement});
            }
        };
        if (tool.button) {
            place(*tool.button);
        }
        for (const StripPlacement& placement : tool.extra_buttons) {
            place(placement);
        }
    }
    ModeStripRegistry registry;
    const auto by_order = [](const PlacedTool& p) { return p.placement->position; };
    for (std::size_t m = 1; m < main.size(); ++m) {
        std::ranges::stable_sort(main[m], {}, by_order);
        std::ranges::stable_sort(extras[m], {}, by_order);
        registry.modes[m].main = items_of(main[m]);
        registry.modes[m].extras = items_of(extras[m]);
    }
    return registry;
}

} // namespace

const ModeStripRegistry& mode_strip_registry() {
    static const ModeStripRegistry registry = build_registry();
    return registry;
}

const ModeStrip& mode_strip(std::uint8_t mode) {
    const ModeStripRegistry& registry = mode_strip_registry();
    return mode < registry.modes.size() ? registry.modes[mode] : registry.modes[0];
}

std::size_t strip_item_count(std::uint8_t mode) {
    return mode_strip(mode).main.size();
}

const StripItem& strip_item_at(std::uint8_t mode, std::size_t index) {
    const ModeStrip& strip = mode_strip(mode);
    if (index < strip.main.size()) {
        return strip.main[index];
    }
    const bool organize = mode == static_cast<std::uint8_t>(app::AppMode::Organize);
    if (!organize || index - strip.main.size() >= strip.extras.size()) {
        assert(false && "strip item index out of range");
        std::abort();
    }
    return strip.extras[index - strip.main.size()];
}

} // namespace quorvane::app::tool_spec
