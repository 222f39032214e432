#include "app/src/ui/tooltip.hpp"

#include "app/src/ui/area.hpp"
#include "app/src/ui/context.hpp"
#include "app/src/ui/context_impl.hpp"
#include "app/src/ui/frame.hpp"
#include "app/src/ui/stock/label.hpp"
#include "app/src/ui/ui_builder.hpp"

namespace quorvane::app::ui {

bool tooltip_due(Context& ctx, Id widget) {
    auto& ia = ctx.impl().interaction;
    const InputState& in = ctx.input();
    if (in.pointer.any_down()) {
        return false;
    }
    if (ia.tooltip_candidate != widget) {
        ia.tooltip_candidate = widget;
        ia.tooltip_since = in.time;
    }
    ia.tooltip_candidate_seen = true;
    const double delay = ctx.style().interaction.tooltip_delay;
    const double waited = in.time - ia.tooltip_since;
    if (waited >= delay) {
        return true;
    }
    ctx.request_repaint_after_secs(delay - waited);
    return false;
}

void show_tooltip_ui(Context& ctx, Id widget, FunctionRef<void(Ui&)> content) {
    const auto pos = ctx.input().pointer.latest_pos;
    if (!pos) {
        return;
    }
    Area area;
    area.id = Id::of("quorvane.tooltip");
    area.order = Order::Tooltip;
    area.fixed_pos = *pos + Vec2{12.0f, 18.0f};
    area.interactable = false;
    area.max_width = ctx.style().spacing.tooltip_width;
    const Frame frame = Frame::popup(ctx.style());
    area.show(ctx, [&](Ui& ui) {
        frame.show(ui, [&](Ui& inner) {
            if (A11yNode* node =
                    ctx.accessibility_child(Id::of("quorvane.tooltip"), widget.with("tooltip"))) {
                node->role = Role::Tooltip;
            }
            content(inner);
        });
    });
}

void show_tooltip_text(Context& ctx, Id widget, std::string_view text) {
    show_tooltip_ui(ctx, widget, [&](Ui& ui) {
        stock::LabelOptions opts;
        opts.wrap = stock::LabelOptions::Wrap::Wrap;
        stock::label(ui, text, opts);
    });
}

} // namespace quorvane::app::ui
