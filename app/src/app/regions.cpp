#include "app/src/app/regions.hpp"

#include "app/src/app/app_state.hpp"
#include "app/src/app/app_update.hpp"
#include "app/src/app/status_bar/status_bar.hpp"
#include "app/src/edit/focus_ring.hpp"
#include "app/src/ui/area.hpp"
#include "app/src/ui/context.hpp"
#include "app/src/ui/panels.hpp"
#include "app/src/ui/ui_builder.hpp"
#include "app/src/widgets/floating_bar/floating_bar_record.hpp"
#include "app/src/widgets/theme_colors.hpp"

#include <algorithm>
#include <cmath>
#include <string>

namespace quorvane::app::app {

namespace {

const ui::Id exclusions_key = ui::Id::of("quorvane.region-navigation-exclusions");
const ui::Id status_bar_rect_key = ui::Id::of("status-bar-rect");
constexpr float status_bar_height = 26.0f;
constexpr float status_bar_margin = 8.0f;
constexpr float status_bar_control_height = 24.0f;

struct RegionExclusions {
    std::uint64_t pass = 0;
    std::vector<ui::Id> ids{};
};

float region_area(ui::Rect r) {
    return std::max(r.width(), 0.0f) * std::max(r.height(), 0.0f);
}

// Reading order: the top edge to the nearest whole point, then the left edge.
bool reads_before(ui::Rect a, ui::Rect b) {
    const float ta = std::round(a.min.y);
    const float tb = std::round(b.min.y);
    if (ta != tb) {
        return ta < tb;
    }
    return a.min.x < b.min.x;
}

std::optional<ui::Rect> panel_rect(const ui::Context& ctx, std::string_view name) {
    return ctx.layer_rect(ui::LayerId{ui::Order::Background, ui::Id::of(name)});
}

bool temp_flag(const ui::Context& ctx, std::string_view name) {
    const bool* flag = ctx.memory().get_temp<bool>(ui::Id::of(name));
    return flag != nullptr && *flag;
}

} // namespace

std::vector<NavRegion> navigation_regions(const RegionLayout& layout) {
    const ui::Rect& doc = layout.document_area;
    float top = doc.min.y;
    std::optional<float> lowest_bar;
    for (const auto& bar : {layout.main_bar, layout.tool_strip, layout.tool_bar}) {
        if (bar && (!lowest_bar || bar->max.y > *lowest_bar)) {
            lowest_bar = bar->max.y;
        }
    }
    if (lowest_bar) {
        top = std::min(*lowest_bar, doc.min.y);
    }
    const float bottom = layout.status_bar ? layout.status_bar->min.y : layout.screen.max.y;
    std::vector<NavRegion> out;
    const auto add = [&](RegionKind kind, const std::optional<ui::Rect>& rect) {
        if (rect) {
            out.push_back({kind, *rect});
        }
    };
    add(RegionKind::MainBar, layout.main_bar);
    add(RegionKind::ToolStrip, layout.tool_strip);
    add(RegionKind::ToolBar, layout.tool_bar);
    add(RegionKind::LeftColumn, ui::Rect{{layout.screen.min.x, top}, {doc.min.x, bottom}});
    add(RegionKind::DocumentArea, doc);
    add(RegionKind::FloatingBar, layout.floating_bar);
    add(RegionKind::RightColumn, ui::Rect{{doc.max.x, top}, {layout.screen.max.x, bottom}});
    add(RegionKind::StatusBar, layout.status_bar);
    return out;
}

std::optional<std::size_t> region_index_of(std::span<const NavRegion> regions, ui::Rect rect) {
    const ui::Vec2 centre = rect.center();
    std::optional<std::size_t> best;
    for (std::size_t i = 0; i < regions.size(); ++i) {
        if (!regions[i].rect.contains(centre)) {
            continue;
        }
        if (!best || region_area(regions[i].rect) < region_area(regions[*best].rect)) {
            best = i;
        }
    }
    return best;
}

std::optional<RegionTarget> next_region_target(
    std::span<const NavRegion> regions,
    std::span<const FocusCandidate> candidates,
    std::optional<ui::Id> focused,
    bool forwards) {
    // Each region's first control in reading order.
    std::vector<std::optional<std::size_t>> first(regions.size());
    std::optional<std::size_t> focused_region;
    for (std::size_t c = 0; c < candidates.size(); ++c) {
        const auto region = region_index_of(regions, candidates[c].rect);
        if (!region) {
            continue;
        }
        auto& slot = first[*region];
        if (!slot || reads_before(candidates[c].rect, candidates[*slot].rect)) {
            slot = c;
        }
        if (focused && candidates[c].id == *focused) {
            focused_region = region;
        }
    }
    // The reachable regions in kind order (the list is built in that order).
    std::vector<RegionTarget> reachable;
    std::optional<std::size_t> current;
    for (std::size_t r = 0; r < regions.size(); ++r) {
        if (!first[r]) {
            continue;
        }
        if (focused_region == r) {
            current = reachable.size();
        }
        reachable.push_back({regions[r].kind, candidates[*first[r]].id});
    }
    if (reachable.empty()) {
        return std::nullopt;
    }
    const std::size_t n = reachable.size();
    if (!current) {
        return forwards ? reachable.front() : reachable.back();
    }
    return reachable[forwards ? (*current + 1) % n : (*current + n - 1) % n];
}

void exclude_from_region_navigation(ui::Context& ctx, ui::Id id) {
    RegionExclusions& list = ctx.memory().get_temp_or_default<RegionExclusions>(exclusions_key);
    if (list.pass != ctx.cumulative_pass_nr()) {
        list = RegionExclusions{ctx.cumulative_pass_nr(), {}};
    }
    list.ids.push_back(id);
}

std::vector<ui::Id> region_navigation_exclusions(const ui::Context& ctx) {
    const auto* list = ctx.memory().get_temp<RegionExclusions>(exclusions_key);
    if (list == nullptr || list->pass != ctx.cumulative_pass_nr()) {
        return {};
    }
    return list->ids;
}

void navigate_regions(App& app, ui::Context& ctx) {
    if (!main_window_has_input(app) || ctx.memory().any_popup_open()) {
        return;
    }
    ui::InputState& input = ctx.input_mut();
    bool forwards = false;
    if (input.consume_key(ui::Modifiers::with_shift(), ui::Key::F6) > 0) {
        forwards = false;
    } else if (input.consume_key(ui::Modifiers::none(), ui::Key::F6) > 0) {
        forwards = true;
    } else {
        return;
    }
    RegionLayout layout{.screen = ctx.screen_rect(), .document_area = app.document_area_rect};
    layout.main_bar = panel_rect(ctx, "main-bar");
    if (temp_flag(ctx, "tool-strip-shown")) {
        layout.tool_strip = panel_rect(ctx, "tool-strip");
    }
    if (temp_flag(ctx, "tool-bar")) {
        layout.tool_bar = panel_rect(ctx, "tool-bar");
    }
    if (const auto bar = widgets::read_floating_bar_record(ctx)) {
        layout.floating_bar = bar->rect;
    }
    layout.status_bar = panel_rect(ctx, "status-bar");
    const std::vector<NavRegion> regions = navigation_regions(layout);

    const std::vector<ui::Id> excluded = region_navigation_exclusions(ctx);
    std::vector<FocusCandidate> candidates;
    for (const ui::WidgetRect& w : ctx.widget_rects(true).all()) {
        if (!w.enabled || !w.sense.focusable || w.rect.width() <= 0.0f || w.rect.height() <= 0.0f) {
            continue;
        }
        if (std::ranges::find(excluded, w.id) != excluded.end()) {
            continue;
        }
        candidates.push_back({w.id, w.rect});
    }
    const auto target = next_region_target(regions, candidates, ctx.focus().focused(), forwards);
    if (!target) {
        return;
    }
    ctx.focus().request(target->widget);
    edit::show_keyboard_focus_ring(ctx);
    app.last_focus_region = static_cast<std::uint8_t>(target->kind);
    ctx.request_repaint();
}

void show_status_bar_place(App& app, ui::Context& ctx) {
    if (app.presentation_active || !app.active_tab->document) {
        return;
    }
    ui::Frame frame;
    frame.inner_margin = ui::Margin::same(status_bar_margin);
    frame.fill = widgets::pick(ctx, widgets::colors::background);
    const ui::PanelOutput out = ui::TopBottomPanel{
        .id = ui::Id::of("status-bar"),
        .top = false,
        .exact_height = status_bar_height,
        .frame = frame,
    }.show(ctx, [](ui::Ui&) {});
    ctx.memory().insert_temp(status_bar_rect_key, out.rect);
}

void show_status_bar_contents(App& app, ui::Context& ctx) {
    const std::optional<ui::Rect> place = ctx.memory().take_temp<ui::Rect>(status_bar_rect_key);
    const tabs::Tab& tab = *app.active_tab;
    if (!place || !tab.document) {
        return;
    }
    const ui::LayerId layer{ui::Order::Middle, ui::Id::of("status-bar-contents")};
    ctx.set_layer_rect(layer, *place);
    ui::Ui ui(ctx, layer, layer.id, ui::shrink_by(*place, ui::Margin::symmetric(status_bar_margin, 0.0f)), *place);
    ui.style_mut().spacing.interact_size.y = status_bar_control_height;
    ui.horizontal_centered([&](ui::Ui& row) { status_bar::show_status_bar(app, row); });
}

} // namespace quorvane::app::app
