#include "app/src/widgets/text_field.hpp"

#include "app/src/edit/focus_ring.hpp"
#include "app/src/ui/scroll_area.hpp"
#include "app/src/ui/stock/text_edit.hpp"
#include "app/src/ui/ui_builder.hpp"
#include "app/src/widgets/automation_ids.hpp"
#include "app/src/widgets/icon_glyph.hpp"
#include "app/src/widgets/theme_colors.hpp"

#include <algorithm>
#include <cmath>

namespace quorvane::app::widgets {

namespace {

std::int8_t margin_byte(float points) {
    return static_cast<std::int8_t>(std::trunc(std::clamp(points, -128.0f, 127.0f)));
}

ui::stock::TextEditOptions editor_options(const TextFieldParams& params, TextFieldMargins m) {
    ui::stock::TextEditOptions o;
    if (params.id != 0) {
        o.id = ui::Id::from_value(params.id);
    }
    o.hint = params.hint.value_or(std::string_view{});
    o.password = params.password;
    o.multiline = params.multiline;
    o.desired_width = params.width - static_cast<float>(m.left) - static_cast<float>(m.right);
    o.min_size = ui::Vec2{params.width, params.height};
    o.desired_rows = 1;
    o.frame = false;
    o.clip_text = !params.multiline;
    if (params.multiline) {
        o.newline_key = ui::KeyboardShortcut{ui::Modifiers::with_shift(), ui::Key::Enter};
    }
    o.margin = ui::Margin{
        static_cast<float>(m.left),
        static_cast<float>(m.right),
        static_cast<float>(m.top),
        static_cast<float>(m.bottom)};
    return o;
}

// The accessible name, or the labelled-by relation that stands in for it.
void describe_field(ui::Ui& ui, const TextFieldParams& params, const ui::Response& editor) {
    ui::A11yNode* node = ui.ctx().accessibility_node(editor.id);
    if (params.labelled_by != 0) {
        if (node != nullptr) {
            node->labelled_by.push_back(ui::Id::from_value(params.labelled_by));
        }
        return;
    }
    std::optional<std::string_view> name = params.label;
    if (!name && params.password) {
        name = params.hint;
    }
    if (!name) {
        return;
    }
    if (node != nullptr) {
        node->label.assign(*name);
    }
    record_widget_message_id(editor.id.value(), *name);
}

struct FieldBorder {
    float width = 1.0f;
    ui::Color32 color{};
};

FieldBorder field_border(bool dark, const TextFieldParams& params, const ui::Response& editor) {
    if (params.error) {
        return {1.5f, pick(dark, colors::error)};
    }
    if (editor.has_focus()) {
        return {2.0f, pick(dark, colors::accent)};
    }
    if (editor.hovered()) {
        // Three quarters of the strong text over the field's fill.
        return {
            1.0f,
            mix_colors(0.75f, pick(dark, colors::strong_text), 0.25f, pick(dark, colors::surface))};
    }
    return {1.0f, pick(dark, colors::input_border)};
}

} // namespace

TextFieldMargins text_field_margins(const TextFieldParams& params) {
    const float vertical = std::clamp((params.height - 16.0f) / 2.0f, 1.0f, 6.0f);
    return TextFieldMargins{
        margin_byte(params.icon ? 30.0f : 8.0f),
        margin_byte(8.0f + params.extra_right_margin),
        margin_byte(vertical),
        margin_byte(vertical)};
}

ui::Response add_text_field(ui::Ui& ui, const TextFieldParams& params) {
    ui::Context& ctx = ui.ctx();
    const bool dark = dark_theme(ctx);
    const ui::ShapeSlot frame_slot = ui.painter().add_slot();
    const TextFieldMargins margins = text_field_margins(params);
    const ui::stock::TextEditOptions options = editor_options(params, margins);

    ui::stock::TextEditOutput editor;
    ui::Rect frame;
    if (!params.multiline) {
        editor = ui::stock::text_edit(ui, *params.text, options);
        frame = editor.response.rect;
    } else {
        ui::ScrollArea area;
        area.id = (params.id != 0 ? ui::Id::from_value(params.id) : ui.id()).with("text-field-scroll");
        area.max_height = params.height;
        area.min_scrolled_height = params.height;
        area.min_scrolled_width = 64.0f;
        const ui::ScrollAreaOutput shown = area.show(
            ui, [&](ui::Ui& inner) { editor = ui::stock::text_edit(inner, *params.text, options); });
        frame = shown.inner_rect;
        frame.max.x = frame.min.x + std::min(editor.response.rect.width(), frame.width());
        // Plain Enter ends editing; Shift+Enter made a line break in the editor.
        const ui::InputState& in = ctx.input();
        if (editor.response.has_focus() && in.key_pressed(ui::Key::Enter) && !in.modifiers.shift) {
            editor.response.surrender_focus();
        }
    }
    describe_field(ui, params, editor.response);

    const FieldBorder border = field_border(dark, params, editor.response);
    const ui::Color32 fill =
        ui.is_enabled() ? pick(dark, colors::surface) : pick(dark, colors::background);
    ui.painter().set(
        frame_slot,
        ui::shape::Rectangle{
            .rect = frame,
            .radius = ui::CornerRadius::same(6.0f),
            .fill = fill,
            .stroke = ui::Stroke{border.width, border.color},
            .kind = ui::StrokeKind::Inside});

    if (editor.response.has_focus()) {
        edit::note_focused_widget(ctx, editor.response.id);
    }
    if (params.icon) {
        paint_icon_glyph(
            ui.painter(),
            *params.icon,
            false,
            pick(dark, colors::secondary_text),
            {frame.left() + 16.0f, frame.center().y},
            16.0f);
    }
    return editor.response;
}

} // namespace quorvane::app::widgets
