#include "app/src/ui/stock/slider.hpp"

#include "app/src/ui/stock/widget_visuals.hpp"
#include "app/src/ui/ui_builder.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace quorvane::app::ui::stock {

std::string format_number(double value, int decimals) {
    if (!std::isfinite(value)) {
        return fmt::format("{}", value);
    }
    if (decimals >= 0) {
        return fmt::format("{:.{}f}", value, decimals);
    }
    std::string s = fmt::format("{:.3f}", value);
    while (!s.empty() && s.back() == '0') {
        s.pop_back();
    }
    if (!s.empty() && s.back() == '.') {
        s.pop_back();
    }
    if (s == "-0") {
        s = "0";
    }
    return s;
}

namespace {

Response slider_impl(
    Ui& ui, double& value, double lo, double hi, bool integer, const SliderOptions& options) {
    Context& ctx = ui.ctx();
    const Style& style = ui.style();
    const float rail_width = options.width.value_or(style.spacing.slider_width);
    const float height = style.spacing.interact_size.y;
    const double old = value;
    if (lo > hi) {
        std::swap(lo, hi);
    }
    const double step = options.step > 0.0 ? options.step : (integer ? 1.0 : 0.0);
    const auto snap = [&](double v) {
        v = std::clamp(v, lo, hi);
        if (step > 0.0) {
            v = lo + std::round((v - lo) / step) * step;
        }
        return std::clamp(v, lo, hi);
    };

    // The value text and the caption go right of the rail, in the same row.
    const auto text_of = [&](double v) {
        std::string label = options.show_value ? format_number(v, integer ? 0 : options.decimals) +
                                                     std::string(options.suffix)
                                               : std::string();
        if (!options.text.empty()) {
            label += label.empty() ? "" : " ";
            label += options.text;
        }
        return label;
    };
    const float spacing = style.spacing.item_spacing.x;
    const float label_reserve =
        options.show_value || !options.text.empty()
            ? std::max(
                  ctx.layout_no_wrap(text_of(hi), style.text_styles.body, {})->size().x,
                  ctx.layout_no_wrap(text_of(lo), style.text_styles.body, {})->size().x) +
                  spacing
            : 0.0f;
    const auto [space_id, whole] = ui.allocate_space({rail_width + label_reserve, height});
    (void)space_id;
    const Rect rail = Rect::from_min_size(whole.min, {rail_width, height});
    const Id id = ui.next_auto_id();
    Response r = ui.interact(rail, id, Sense::click_and_drag());
    const float handle_r = height * 0.5f - 2.0f;
    const float x0 = rail.min.x + handle_r;
    const float x1 = rail.max.x - handle_r;
    if ((r.pressed() || r.is_pointer_button_down_on() || r.dragged() ||
         r.clicked_by(PointerButton::Primary)) &&
        hi > lo) {
        if (const auto pos = r.interact_pointer_pos() ? r.interact_pointer_pos()
                                                      : ctx.input().pointer.latest_pos) {
            const double t = x1 > x0 ? std::clamp((pos->x - x0) / (x1 - x0), 0.0f, 1.0f) : 0.0;
            value = snap(lo + t * (hi - lo));
        }
    }
    if (ctx.focus().has(id) && hi > lo) {
        const double key_step = step > 0.0 ? step : (hi - lo) / 100.0;
        InputState& in = ctx.input_mut();
        value +=
            key_step * static_cast<double>(
                           in.consume_key({}, Key::ArrowRight) + in.consume_key({}, Key::ArrowUp));
        value -=
            key_step * static_cast<double>(
                           in.consume_key({}, Key::ArrowLeft) + in.consume_key({}, Key::ArrowDown));
        if (in.consume_key({}, Key::Home) > 0) {
            value = lo;
        }
        if (in.consume_key({}, Key::End) > 0) {
            value = hi;
        }
        value = snap(value);
    }
    if (value != old) {
        r.mark_changed();
    }
    const std::string shown =
        format_number(value, integer ? 0 : options.decimals) + std::string(options.suffix);
    r.widget_info(
        {WidgetType::Slider, ui.is_enabled(), std::string(options.text), std::nullopt, shown});
    if (A11yNode* node = ctx.accessibility_node(id)) {
        node->numeric_value = value;
    }

    const WidgetVisuals& v = widget_visuals(style.visuals, r);
    Painter& p = ui.painter();
    const float y = rail.center().y;
    const Rect track{{rail.min.x, y - 2.0f}, {rail.max.x, y + 2.0f}};
    p.rect_filled(track, CornerRadius::same(2.0f), style.visuals.widgets.inactive.bg_fill);
    const float t = hi > lo ? static_cast<float>((value - lo) / (hi - lo)) : 0.0f;
    const float hx = x0 + (x1 - x0) * t;
    p.rect_filled(
        Rect{track.min, {hx, track.max.y}}, CornerRadius::same(2.0f), style.visuals.selection_bg);
    p.circle({hx, y}, handle_r + v.expansion, v.bg_fill, v.fg_stroke);

    if (label_reserve > 0.0f) {
        auto galley = ctx.layout_no_wrap(text_of(value), style.text_styles.body, {});
        p.galley(
            {rail.max.x + spacing, whole.center().y - galley->size().y * 0.5f},
            galley,
            style.visuals.text());
    }
    return r;
}

} // namespace

Response slider(Ui& ui, double& value, double lo, double hi, const SliderOptions& options) {
    return slider_impl(ui, value, lo, hi, false, options);
}

Response slider(Ui& ui, float& value, float lo, float hi, const SliderOptions& options) {
    double v = value;
    Response r = slider_impl(ui, v, lo, hi, false, options);
    value = static_cast<float>(v);
    return r;
}

Response slider(Ui& ui, int& value, int lo, int hi, const SliderOptions& options) {
    double v = value;
    Response r = slider_impl(ui, v, lo, hi, true, options);
    value = static_cast<int>(std::lround(v));
    return r;
}

} // namespace quorvane::app::ui::stock
