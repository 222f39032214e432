#include "app/src/ui/popup.hpp"

#include "app/src/ui/area.hpp"
#include "app/src/ui/context.hpp"
#include "app/src/ui/frame.hpp"
#include "app/src/ui/ui_builder.hpp"

#include <algorithm>
#include <vector>

namespace quorvane::app::ui {

namespace {

struct PopupChildren {
    std::vector<LayerId> layers{};
    std::uint64_t pass = 0;
    std::vector<LayerId> previous{};
    std::uint64_t first_shown_pass = 0;
    std::uint64_t last_shown_pass = 0;
};

bool show_popup(
    Context& ctx,
    Id popup,
    const Area& area,
    std::optional<Rect> anchor,
    FunctionRef<void(Ui&)> content,
    const PopupOptions& options) {
    PopupChildren& children = ctx.memory().widget_state<PopupChildren>(
        popup.with("children"), ctx.cumulative_pass_nr(), keep_for_long);
    if (children.pass != ctx.cumulative_pass_nr()) {
        children.previous = std::move(children.layers);
        children.layers.clear();
        children.pass = ctx.cumulative_pass_nr();
    }
    const std::uint64_t pass = ctx.cumulative_pass_nr();
    if (children.last_shown_pass + 1 < pass) {
        children.first_shown_pass = pass; // the press that opened it is no press outside
    }
    children.last_shown_pass = pass;
    const bool just_opened = children.first_shown_pass == pass;
    ctx.move_to_top(area.layer_id());
    const Frame frame = Frame::popup(ctx.style());
    area.show(ctx, [&](Ui& ui) {
        frame.show(ui, [&](Ui& inner) {
            if (options.min_width) {
                inner.set_min_width(
                    *options.min_width - frame.inner_margin.left - frame.inner_margin.right);
            }
            if (options.max_width) {
                inner.set_max_width(*options.max_width);
            }
            content(inner);
        });
    });

    InputState& in = ctx.input_mut();
    if (options.close_on_escape && ctx.memory().is_popup_open(popup)) {
        if (in.remove_events([](const Event& e) { return e.is_key_press(Key::Escape); }) > 0) {
            ctx.memory().close_popup();
        }
    }
    if (options.close_on_click_outside && !just_opened && ctx.memory().is_popup_open(popup)) {
        PopupChildren& kids = ctx.memory().widget_state<PopupChildren>(
            popup.with("children"), ctx.cumulative_pass_nr(), keep_for_long);
        for (const Event& e : in.events) {
            if (e.kind != Event::Kind::PointerButton || !e.pressed) {
                continue;
            }
            const auto at = ctx.layer_id_at(e.pos);
            const bool on_popup =
                at && (*at == area.layer_id() ||
                       std::ranges::find(kids.layers, *at) != kids.layers.end() ||
                       std::ranges::find(kids.previous, *at) != kids.previous.end());
            const bool on_anchor = anchor && anchor->contains(e.pos);
            if (!on_popup && !on_anchor) {
                ctx.memory().close_popup();
                break;
            }
        }
    }
    return true;
}

} // namespace

void register_popup_child_layer(Context& ctx, Id popup, const LayerId& layer) {
    PopupChildren& children = ctx.memory().widget_state<PopupChildren>(
        popup.with("children"), ctx.cumulative_pass_nr(), keep_for_long);
    if (children.pass != ctx.cumulative_pass_nr()) {
        children.previous = std::move(children.layers);
        children.layers.clear();
        children.pass = ctx.cumulative_pass_nr();
    }
    children.layers.push_back(layer);
}

bool popup_below(
    Ui& ui,
    Id popup,
    const Response& anchor,
    FunctionRef<void(Ui&)> content,
    const PopupOptions& options) {
    Context& ctx = ui.ctx();
    if (!ctx.memory().is_popup_open(popup)) {
        return false;
    }
    Area area;
    area.id = popup;
    area.order = Order::Foreground;
    if (options.above) {
        area.fixed_pos = anchor.rect.left_top();
        area.pivot = Align2::left_bottom();
    } else {
        area.fixed_pos = anchor.rect.left_bottom();
    }
    PopupOptions o = options;
    if (!o.min_width) {
        o.min_width = anchor.rect.width();
    }
    return show_popup(ctx, popup, area, anchor.rect, content, o);
}

bool popup_at(
    Context& ctx, Id popup, Vec2 pos, FunctionRef<void(Ui&)> content, const PopupOptions& options) {
    if (!ctx.memory().is_popup_open(popup)) {
        return false;
    }
    Area area;
    area.id = popup;
    area.order = Order::Foreground;
    area.fixed_pos = pos;
    return show_popup(ctx, popup, area, std::nullopt, content, options);
}

} // namespace quorvane::app::ui
