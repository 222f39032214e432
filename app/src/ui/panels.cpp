#include "app/src/ui/panels.hpp"

#include "app/src/ui/context.hpp"
#include "app/src/ui/context_impl.hpp"
#include "app/src/ui/ui_builder.hpp"

#include <algorithm>
#include <cmath>

namespace quorvane::app::ui {

namespace {

struct PanelHeight {
    float height = 0.0f;
    bool known = false;
};

// Content of a panel on `rect`, framed; returns the content's used rectangle.
Rect panel_content(
    Context& ctx,
    const LayerId& layer,
    Rect rect,
    const Frame& frame,
    FunctionRef<void(Ui&)> content) {
    detail::LayerState& l = ctx.impl().show_layer(layer);
    l.rect = rect;
    Ui ui(ctx, layer, layer.id, shrink_by(rect, frame.inner_margin), rect);
    ui.set_window_id(layer.id);
    Painter& p = ui.painter();
    if (frame.fill.a > 0 || !frame.stroke.is_empty()) {
        p.rect(rect, frame.corner_radius, frame.fill, frame.stroke);
    }
    content(ui);
    return ui.min_rect();
}

} // namespace

PanelOutput TopBottomPanel::show(Context& ctx, FunctionRef<void(Ui&)> content) const {
    const Frame f = frame.value_or(Frame::side_top_panel(ctx.style()));
    const Rect avail = ctx.available_rect();
    PanelHeight& remembered = ctx.memory().widget_state<PanelHeight>(
        id.with("panel-height"), ctx.cumulative_pass_nr(), keep_for_long);
    float height = exact_height.value_or(
        remembered.known ? remembered.height
                         : std::max(
                               default_height,
                               ctx.style().spacing.interact_size.y + f.inner_margin.top +
                                   f.inner_margin.bottom));
    height = std::clamp(height, 0.0f, std::max(avail.height(), 0.0f));
    const Rect rect = top ? Rect{avail.min, {avail.max.x, avail.min.y + height}}
                          : Rect{{avail.min.x, avail.max.y - height}, avail.max};
    const LayerId layer{Order::Background, id};
    const Rect used = panel_content(ctx, layer, rect, f, content);
    if (!exact_height) {
        const float content_height =
            used.is_negative() ? 0.0f : used.height() + f.inner_margin.top + f.inner_margin.bottom;
        PanelHeight& after = ctx.memory().get_temp_or_default<PanelHeight>(id.with("panel-height"));
        if (!after.known || std::abs(after.height - content_height) > 0.5f) {
            after = {content_height, true};
            ctx.request_repaint();
        }
    }
    if (show_separator_line) {
        const float y = top ? rect.max.y : rect.min.y;
        ctx.layer_painter(layer).hline(
            rect.min.x, rect.max.x, y, ctx.style().visuals.widgets.noninteractive.bg_stroke);
    }
    Rect rest = avail;
    if (top) {
        rest.min.y = rect.max.y;
    } else {
        rest.max.y = rect.min.y;
    }
    ctx.set_available_rect(rest);
    return {rect, false};
}

float SidePanel::width(const Context& ctx) const {
    if (exact_width) {
        return *exact_width;
    }
    const float w = ctx.memory().get_persisted<float>(id.with("width")).value_or(default_width);
    return std::clamp(w, min_width, std::max(min_width, max_width));
}

PanelOutput SidePanel::show(Context& ctx, FunctionRef<void(Ui&)> content) const {
    const Frame f = frame.value_or(Frame::side_top_panel(ctx.style()));
    const Rect avail = ctx.available_rect();
    float w = std::clamp(width(ctx), 0.0f, std::max(avail.width(), 0.0f));
    const LayerId layer{Order::Background, id};
    PanelOutput out;

    // The resize handle on the inner edge, handled before the content so the
    // new width applies in this pass.
    if (resizable && !exact_width) {
        const float edge = left ? avail.min.x + w : avail.max.x - w;
        const float grab = ctx.style().interaction.resize_grab_radius;
        const Rect handle{{edge - grab, avail.min.y}, {edge + grab, avail.max.y}};
        // The handle straddles the edge, half over the neighbouring panel:
        // it gets a thin layer of its own above the panels.
        const LayerId handle_layer{Order::Middle, id.with("resize-layer")};
        ctx.set_layer_rect(handle_layer, handle);
        const Response r = ctx.interact(
            handle,
            ctx.screen_rect(),
            handle_layer,
            id.with("resize"),
            Sense{false, true, false},
            true);
        if (r.hovered() || r.dragged()) {
            ctx.set_cursor_icon(CursorIcon::ResizeHorizontal);
            ctx.layer_painter(handle_layer)
                .vline(
                    edge, avail.min.y, avail.max.y, ctx.style().visuals.widgets.hovered.fg_stroke);
        }
        if (r.dragged()) {
            if (const auto pos = ctx.input().pointer.latest_pos) {
                const float wanted = left ? pos->x - avail.min.x : avail.max.x - pos->x;
                w = std::clamp(wanted, min_width, std::max(min_width, max_width));
                w = std::clamp(w, 0.0f, std::max(avail.width(), 0.0f));
                ctx.memory().insert_persisted<float>(id.with("width"), w);
                out.resized = true;
            }
        }
    }

    const Rect rect = left ? Rect{avail.min, {avail.min.x + w, avail.max.y}}
                           : Rect{{avail.max.x - w, avail.min.y}, avail.max};
    panel_content(ctx, layer, rect, f, content);
    if (show_separator_line) {
        const float x = left ? rect.max.x : rect.min.x;
        ctx.layer_painter(layer).vline(
            x, rect.min.y, rect.max.y, ctx.style().visuals.widgets.noninteractive.bg_stroke);
    }
    Rect rest = avail;
    if (left) {
        rest.min.x = rect.max.x;
    } else {
        rest.max.x = rect.min.x;
    }
    ctx.set_available_rect(rest);
    out.rect = rect;
    return out;
}

PanelOutput CentralPanel::show(Context& ctx, FunctionRef<void(Ui&)> content) const {
    const Frame f = frame.value_or(Frame::central_panel(ctx.style()));
    const Rect rect = ctx.available_rect();
    panel_content(
        ctx, LayerId{Order::Background, Id::of("quorvane.central-panel")}, rect, f, content);
    return {rect, false};
}

} // namespace quorvane::app::ui
