#include "app/src/widgets/toast/toast_stack.hpp"

#include "app/src/app/app_state.hpp"
#include "app/src/app/modes/work_modes.hpp"
#include "app/src/app/toast_actions.hpp"
#include "app/src/motion/motion.hpp"
#include "app/src/ui/area.hpp"
#include "app/src/ui/context.hpp"
#include "app/src/ui/ui_builder.hpp"
#include "app/src/widgets/theme_colors.hpp"
#include "app/src/widgets/toast/toast_frame.hpp"
#include "app/src/widgets/toast/toast_placement.hpp"

#include <algorithm>
#include <cmath>

namespace quorvane::app::widgets {

namespace {

constexpr float obstacle_max_width = 560.0f;
constexpr float obstacle_max_height = 80.0f;
constexpr float band_min_content_width = 900.0f;
constexpr std::uint8_t task_panel_beside_rail = 7;
constexpr std::uint8_t task_panel_fill_sign = 2;

// The document view when the stack may move onto it: a document is shown
// and no task panel narrows the window, except the panels that leave room.
std::optional<ToastBand> toast_band(const app::App& app, ui::Rect content) {
    const app::DocumentAreaBand& band = app.document_area_band;
    if (!band.shown) {
        return std::nullopt;
    }
    const std::uint8_t panel = app.active_task_panel;
    const bool panel_allows = panel == app::no_task_panel || panel == task_panel_beside_rail ||
                              content.width() >= band_min_content_width ||
                              (panel == task_panel_fill_sign && app.signature_placement_state != 0);
    if (!panel_allows) {
        return std::nullopt;
    }
    return ToastBand{band.left, band.right};
}

std::optional<std::uint64_t> temp_id(const ui::Context& ctx, ui::Id key) {
    const auto* value = ctx.memory().get_temp<std::uint64_t>(key);
    return value != nullptr ? std::optional<std::uint64_t>(*value) : std::nullopt;
}

void set_temp_id(ui::Context& ctx, ui::Id key, std::optional<std::uint64_t> value) {
    if (value) {
        ctx.memory().insert_temp<std::uint64_t>(key, *value);
    } else {
        ctx.memory().remove_temp<std::uint64_t>(key);
    }
}

} // namespace

std::optional<std::uint64_t> focused_toast(const ui::Context& ctx) {
    return temp_id(ctx, toast_focus_key);
}

std::vector<ui::Rect> collect_obstacle_rects(const ui::Context& ctx, ui::Rect content) {
    const ui::LayerId own{ui::Order::Foreground, toast_stack_id};
    std::vector<ui::Rect> out;
    for (const ui::WidgetRect& w : ctx.widget_rects(true).all()) {
        if (w.layer == own || !(w.sense.clicks || w.sense.drags)) {
            continue;
        }
        const ui::Rect& r = w.rect;
        if (r.width() > obstacle_max_width || r.height() > obstacle_max_height) {
            continue;
        }
        if (r.max.x < content.min.x || r.min.x > content.max.x || r.max.y < content.min.y ||
            r.min.y > content.max.y) {
            continue;
        }
        out.push_back(r);
    }
    return out;
}

void show_toast_stack(app::App& app, ui::Context& ctx) {
    const double now = ctx.input().time;
    if (const auto wake = run_toast_timers(app.toasts, now, temp_id(ctx, toast_hovered_key))) {
        ctx.request_repaint_after_secs(*wake);
    }
    if (app.toasts.shown.empty()) {
        return;
    }
    const std::size_t visible = std::min(app.toasts.shown.size(), max_visible_toasts);
    std::vector<std::uint64_t> ids;
    for (std::size_t i = 0; i < visible; ++i) {
        ids.push_back(app.toasts.shown[i].id);
    }
    const ui::Rect content = ctx.screen_rect();
    const float window_center = (content.min.x + content.max.x) / 2.0f;
    const std::uint64_t signature = toast_signature(ids);
    const ui::LayerId layer{ui::Order::Foreground, toast_stack_id};
    const std::optional<ui::Rect> last = ctx.layer_rect(layer);
    const auto* record = ctx.memory().get_temp<ToastNaturalWidth>(toast_natural_width_key);
    const bool matched = record != nullptr && record->signature == signature;
    float natural = matched ? record->width : (last ? last->width() : toast_stack_max_width);

    const std::optional<ToastBand> band = toast_band(app, content);
    const ToastPlacement placement = place_toast_stack(content, natural, band);
    const float half_height = last ? last->height() / 2.0f : toast_default_half_height;
    const std::vector<ui::Rect> obstacles = collect_obstacle_rects(ctx, content);
    const float lift = toast_stack_lift(
        content, placement.center_x, std::min(placement.width, natural) / 2.0f, half_height, obstacles);

    const ToastPalette palette = toast_palette(dark_theme(ctx));
    ToastReports reports;
    std::optional<std::uint64_t> focused;
    std::optional<std::uint64_t> hovered;
    const ui::Area area{
        .id = toast_stack_id,
        .order = ui::Order::Foreground,
        .anchor = ui::Align2::center_bottom(),
        .anchor_offset = {placement.center_x - window_center, -toast_stack_bottom - lift},
        .max_width = placement.width,
    };
    const std::optional<ui::Vec2> pointer = ctx.input().pointer.hover_pos();
    const ui::Area::Output shown = area.show(ctx, [&](ui::Ui& ui) {
        for (std::size_t i = 0; i < visible; ++i) {
            const Toast& toast = app.toasts.shown[i];
            if (i > 0) {
                ui.add_space(toast_gap - ui.style().spacing.item_spacing.y);
            }
            const float appear = motion::appear_progress(ctx, ui::Id::of("toast-apparition").with(toast.id));
            const ToastFrameResult r =
                show_toast_frame(ui, toast, appear, palette, placement.width, i, reports);
            const ui::Rect seen = r.response.rect.intersect(ui.clip_rect());
            if (r.focus_inside) {
                focused = toast.id;
            }
            if (r.focus_inside || (pointer && seen.contains(*pointer))) {
                hovered = toast.id;
            }
        }
    });
    const float measured = shown.rect.width();
    set_temp_id(ctx, toast_focus_key, focused);
    if (!placement.on_band) {
        natural = measured;
    }
    if (!placement.on_band || matched) {
        ctx.memory().insert_temp(toast_natural_width_key, ToastNaturalWidth{signature, natural});
    }
    const ToastPlacement settled = place_toast_stack(content, natural, band);
    if (settled.center_x != placement.center_x || settled.width != placement.width) {
        ctx.request_repaint();
    }
    set_temp_id(ctx, toast_hovered_key, hovered);

    for (const std::uint64_t id : reports.removals) {
        remove_toast(app.toasts, id);
    }
    for (const ToastAction& action : reports.actions) {
        app::perform_toast_action(app, action, ctx);
    }
}

} // namespace quorvane::app::widgets
