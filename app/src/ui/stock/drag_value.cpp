#include "app/src/ui/stock/drag_value.hpp"

#include "app/src/ui/stock/slider.hpp"
#include "app/src/ui/stock/text_edit.hpp"
#include "app/src/ui/stock/widget_visuals.hpp"
#include "app/src/ui/ui_builder.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace quorvane::app::ui::stock {

namespace {

struct DragValueState {
    bool editing = false;
    bool just_started = false;
    std::string text{};
    double drag_value = 0.0; // unrounded, while dragging
};

std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) {
        s.remove_prefix(1);
    }
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) {
        s.remove_suffix(1);
    }
    return s;
}

} // namespace

std::string default_number_text(double value, int min_decimals, int max_decimals) {
    max_decimals = std::clamp(max_decimals, 0, 15);
    min_decimals = std::clamp(min_decimals, 0, max_decimals);
    std::string s = format_number(value, max_decimals);
    const auto point = s.find('.');
    if (point != std::string::npos) {
        std::size_t keep = point + 1 + static_cast<std::size_t>(min_decimals);
        while (s.size() > keep && s.back() == '0') {
            s.pop_back();
        }
        if (s.back() == '.') {
            s.pop_back();
        }
    }
    if (s == "-0") {
        s = "0";
    }
    return s;
}

std::optional<double> default_number_parse(std::string_view text) {
    std::string s(trim(text));
    std::ranges::replace(s, ',', '.');
    if (!s.empty() && s.front() == '+') {
        s.erase(0, 1);
    }
    double v = 0.0;
    const auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (s.empty() || ec != std::errc{} || ptr != s.data() + s.size() || !std::isfinite(v)) {
        return std::nullopt;
    }
    return v;
}

Response drag_value(Ui& ui, double& value, const DragValueOptions& options) {
    Context& ctx = ui.ctx();
    const Style& style = ui.style();
    const Id id = options.id.value_or(ui.next_auto_id());
    const Id state_id = id.with("drag-value");
    DragValueState state = ctx.memory().get_temp_or_default<DragValueState>(state_id);
    const double old = value;
    const auto clamp_range = [&](double v) {
        return options.range ? std::clamp(
                                   v,
                                   std::min(options.range->first, options.range->second),
                                   std::max(options.range->first, options.range->second))
                             : v;
    };
    const auto text_of = [&](double v) {
        return options.formatter
                   ? options.formatter(v)
                   : default_number_text(v, options.min_decimals, options.max_decimals);
    };
    const auto parse = [&](std::string_view t) {
        std::string_view s = trim(t);
        if (!options.prefix.empty() && s.starts_with(options.prefix)) {
            s.remove_prefix(options.prefix.size());
        }
        if (!options.suffix.empty() && s.ends_with(trim(options.suffix))) {
            s.remove_suffix(trim(options.suffix).size());
        }
        s = trim(s);
        return options.parser ? options.parser(s) : default_number_parse(s);
    };

    Response r;
    const std::string shown = options.prefix + text_of(value) + options.suffix;
    if (state.editing) {
        const Id edit_id = id.with("edit");
        if (state.just_started) {
            ctx.focus().request(edit_id);
            TextEditState es;
            es.cursor = CursorRange::select(0, char_count(state.text));
            store_text_edit_state(ctx, edit_id, es);
            state.just_started = false;
        }
        const bool escape = ctx.focus().has(edit_id) && ctx.input().key_pressed(Key::Escape);
        TextEditOptions to;
        to.id = edit_id;
        to.desired_width = std::max(
            style.spacing.interact_size.x,
            ctx.layout_no_wrap(shown, style.text_styles.body, {})->size().x + 8.0f);
        const TextEditOutput te = text_edit(ui, state.text, to);
        r = te.response;
        if (escape) {
            ctx.input_mut().consume_key({}, Key::Escape);
            state.editing = false;
        } else if (te.submitted || !ctx.focus().has(edit_id)) {
            if (const auto parsed = parse(state.text)) {
                value = clamp_range(*parsed);
            }
            state.editing = false;
            ctx.focus().request(id);
        }
    } else {
        const Vec2 pad = style.spacing.button_padding;
        auto galley = ctx.layout_no_wrap(shown, style.text_styles.button, {});
        const Vec2 size{
            std::max(galley->size().x + 2.0f * pad.x, style.spacing.interact_size.x),
            std::max(galley->size().y + 2.0f * pad.y, style.spacing.interact_size.y)};
        const auto [space_id, rect] = ui.allocate_space(size);
        (void)space_id;
        r = ui.interact(rect, id, Sense::click_and_drag());
        if (r.hovered() || r.dragged()) {
            ctx.set_cursor_icon(CursorIcon::ResizeHorizontal);
        }
        if (r.drag_started()) {
            state.drag_value = value;
        }
        if (r.dragged()) {
            state.drag_value += static_cast<double>(r.drag_delta().x) * options.speed;
            const double scale = std::pow(10.0, std::clamp(options.max_decimals, 0, 15));
            value = clamp_range(std::round(state.drag_value * scale) / scale);
        } else if (r.clicked()) {
            state.editing = true;
            state.just_started = true;
            state.text = text_of(value);
            ctx.request_repaint();
        }
        const WidgetVisuals& v = widget_visuals(style.visuals, r);
        Painter& p = ui.painter();
        p.rect(rect.expand(v.expansion), v.corner_radius, v.bg_fill, v.bg_stroke);
        p.galley(
            {rect.center().x - galley->size().x * 0.5f, rect.center().y - galley->size().y * 0.5f},
            galley,
            v.fg_stroke.color);
    }
    if (value != old) {
        r.mark_changed();
    }
    r.widget_info(
        {WidgetType::DragValue,
         ui.is_enabled(),
         {},
         std::nullopt,
         options.prefix + text_of(value) + options.suffix});
    if (A11yNode* node = ctx.accessibility_node(r.id)) {
        node->numeric_value = value;
    }
    ctx.memory().put_widget_state(
        state_id, std::move(state), ctx.cumulative_pass_nr(), keep_while_shown);
    return r;
}

} // namespace quorvane::app::ui::stock
