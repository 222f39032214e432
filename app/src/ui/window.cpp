#include "app/src/ui/window.hpp"

#include "app/src/ui/area.hpp"
#include "app/src/ui/context.hpp"
#include "app/src/ui/ui_builder.hpp"

#include <algorithm>

namespace quorvane::app::ui {

namespace {

std::optional<Response> framed_area(
    const Area& area,
    const Frame& frame,
    std::optional<float> width,
    Context& ctx,
    FunctionRef<void(Ui&)> content) {
    std::optional<Response> response;
    const Area::Output out = area.show(ctx, [&](Ui& ui) {
        response = frame.show(ui, [&](Ui& inner) {
            if (width) {
                inner.set_width(*width);
            }
            content(inner);
        });
    });
    if (out.sizing_pass) {
        return std::nullopt;
    }
    return response;
}

} // namespace

std::optional<Response> Window::show(Context& ctx, FunctionRef<void(Ui&)> content) const {
    Area area;
    area.id = id;
    area.order = order;
    if (fixed_pos) {
        area.fixed_pos = fixed_pos;
    } else {
        area.anchor = anchor;
        area.anchor_offset = anchor_offset;
    }
    return framed_area(area, frame.value_or(Frame::window(ctx.style())), width, ctx, content);
}

Modal::Output Modal::show(Context& ctx, FunctionRef<void(Ui&)> content) const {
    Output out;
    const LayerId back = backdrop_layer();
    const LayerId front = window_layer();
    const Rect screen = ctx.screen_rect();
    const Color32 dim = backdrop.value_or(
        ctx.style().visuals.dark_mode ? Color32::premultiplied(0, 0, 0, 128)
                                      : Color32::premultiplied(3, 5, 9, 71));

    // The backdrop: a layer over everything drawn so far that takes all
    // input; the window lies on it.
    ctx.move_to_top(back);
    ctx.move_to_top(front);
    ctx.set_layer_rect(back, screen);
    ctx.register_blocking_layer(back);
    ctx.layer_painter(back).rect_filled(screen, {}, dim);
    const Response backdrop_response = ctx.interact(
        screen, screen, back, id.with("backdrop-sense"), Sense{true, true, false}, true);
    out.backdrop_clicked = backdrop_response.clicked();

    Area area;
    area.id = id;
    area.order = Order::Foreground;
    area.anchor = Align2::center_center();
    out.response =
        framed_area(area, frame.value_or(Frame::window(ctx.style())), width, ctx, [&](Ui& ui) {
            if (A11yNode* node = ctx.accessibility_node(front.id)) {
                node->modal = true;
            }
            content(ui);
        });

    const auto asked = ctx.memory().take_temp<std::uint64_t>(id.with("close-request"));
    out.content_asked = asked && *asked == ctx.cumulative_pass_nr();
    if (close_on_escape && !ctx.memory().any_popup_open() && ctx.top_blocking_layer() == back) {
        out.escape_pressed = ctx.input_mut().remove_events([](const Event& e) {
            return e.is_key_press(Key::Escape) && !e.modifiers.ctrl && !e.modifiers.alt &&
                   !e.modifiers.command;
        }) > 0;
    }
    out.close_requested =
        (close_on_backdrop && out.backdrop_clicked) || out.escape_pressed || out.content_asked;
    return out;
}

} // namespace quorvane::app::ui
