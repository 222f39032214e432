#include "app/src/ui/area.hpp"

#include "app/src/ui/context.hpp"
#include "app/src/ui/context_impl.hpp"
#include "app/src/ui/ui_builder.hpp"

#include <algorithm>
#include <cmath>

namespace quorvane::app::ui {

namespace {

struct AreaState {
    Vec2 size{};
    bool known = false;
};

float pivot_factor(Align a) {
    return a == Align::Min ? 0.0f : (a == Align::Center ? 0.5f : 1.0f);
}

} // namespace

Area::Output Area::show(Context& ctx, FunctionRef<void(Ui&)> content) const {
    const LayerId layer = layer_id();
    AreaState& state = ctx.memory().widget_state<AreaState>(
        id.with("area"), ctx.cumulative_pass_nr(), keep_for_long);
    const Rect bounds = constrain_rect.value_or(ctx.screen_rect());
    const Vec2 size = state.known ? state.size : Vec2{};

    Vec2 pos{};
    if (anchor) {
        pos = align_size_within_rect(*anchor, size, bounds).min + anchor_offset;
    } else {
        const Vec2 p = fixed_pos.value_or(bounds.min);
        pos = {p.x - pivot_factor(pivot.x) * size.x, p.y - pivot_factor(pivot.y) * size.y};
    }
    if (constrain && state.known) {
        pos.x = std::min(pos.x, bounds.max.x - size.x);
        pos.y = std::min(pos.y, bounds.max.y - size.y);
        pos.x = std::max(pos.x, bounds.min.x);
        pos.y = std::max(pos.y, bounds.min.y);
    }

    const bool sizing = !state.known;
    detail::LayerState& l = ctx.impl().show_layer(layer);
    l.interactable = interactable && !sizing;
    if (!sizing) {
        l.rect = Rect::from_min_size(pos, size);
    }

    // Content-sized: the width the content took in the previous pass (it may
    // grow beyond it), at most the allowed width.
    float width = max_width.value_or(bounds.max.x - pos.x);
    if (!std::isfinite(width) || width <= 0.0f) {
        width = bounds.width();
    }
    if (state.known) {
        width = std::min(width, size.x);
    }
    const Rect max_rect = Rect::from_min_size(pos, {width, std::max(bounds.max.y - pos.y, 0.0f)});
    Ui ui(ctx, layer, id, max_rect, ctx.screen_rect());
    ui.set_window_id(id);
    if (sizing) {
        ui.set_invisible();
        ui.set_sizing_pass(true);
    }
    if (min_width) {
        ui.set_min_width(*min_width);
    }
    content(ui);

    Rect used = ui.min_rect();
    if (used.is_negative()) {
        used = Rect::from_min_size(pos, {});
    }
    const Vec2 new_size = used.max - pos;
    const bool changed = !state.known || std::abs(new_size.x - state.size.x) > 0.5f ||
                         std::abs(new_size.y - state.size.y) > 0.5f;
    // The reference may have moved while the content used the memory.
    AreaState& after = ctx.memory().get_temp_or_default<AreaState>(id.with("area"));
    after.size = new_size;
    after.known = true;
    if (sizing) {
        ctx.request_discard("area sizing");
    } else if (changed) {
        ctx.request_repaint();
    }
    const Rect rect = Rect::from_min_size(pos, new_size);
    if (!sizing) {
        l.rect = rect;
    }

    Output out;
    out.rect = rect;
    out.sizing_pass = sizing;
    out.response =
        ctx.interact(rect, ctx.screen_rect(), layer, id.with("area-bg"), Sense::hover(), true);
    return out;
}

} // namespace quorvane::app::ui
