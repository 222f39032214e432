#include "app/src/widgets/menu_entry.hpp"

#include "app/src/catalogue/shortcut_label.hpp"
#include "app/src/ui/menu.hpp"
#include "app/src/ui/response.hpp"
#include "app/src/ui/ui_builder.hpp"
#include "app/src/widgets/automation_ids.hpp"
#include "app/src/widgets/disabled_scope.hpp"
#include "app/src/widgets/icon_glyph.hpp"
#include "app/src/widgets/menu_nav/menu_nav.hpp"
#include "app/src/widgets/theme_colors.hpp"

namespace quorvane::app::widgets {

namespace {

constexpr float menu_entry_height = 28.0f;
constexpr float menu_icon_column = 28.0f;
constexpr float menu_right_margin = 10.0f;
constexpr float menu_shortcut_gap = 32.0f;

void publish_entry(ui::Ui& ui, const MenuEntry& entry, const ui::Response& r) {
    ui::Context& ctx = ui.ctx();
    record_widget_message_id(r.id.value(), entry.label);
    r.widget_info(ui::WidgetInfo{
        .type = entry.checked ? ui::WidgetType::Checkbox : ui::WidgetType::Button,
        .enabled = ui.is_enabled(),
        .label = std::string(entry.label),
        .selected = entry.checked});
    if (ui::A11yNode* node = ctx.accessibility_node(r.id)) {
        if (entry.shortcut_label) {
            node->keyboard_shortcut = *entry.shortcut_label;
        }
        if (ui.is_inside_menu()) {
            node->role = entry.checked ? ui::Role::MenuItemCheckBox : ui::Role::MenuItem;
        }
    }
    if (entry.author_id) {
        set_accessibility_author_id(ctx, r.id.value(), *entry.author_id);
    }
    register_menu_nav_entry(ctx, ui, r, 0);
}

void paint_entry(
    ui::Ui& ui,
    const MenuEntry& entry,
    const ui::Response& r,
    const std::shared_ptr<const ui::Galley>& label,
    const std::shared_ptr<const ui::Galley>& shortcut,
    ui::Color32 label_color) {
    const bool dark = dark_theme(ui.ctx());
    ui::Painter& painter = ui.painter();
    const ui::Rect rect = r.rect;
    if (ui.is_enabled() && (r.hovered() || r.has_focus())) {
        painter.rect_filled(
            rect,
            ui::CornerRadius::same(4.0f),
            pick(
                dark,
                r.is_pointer_button_down_on() ? colors::pressed_overlay : colors::hover_overlay));
    }
    const ui::Vec2 icon_center{rect.left() + 14.0f, rect.center().y};
    if (entry.checked.value_or(false)) {
        paint_icon_glyph(painter, check_glyph, false, label_color, icon_center, 16.0f);
    } else if (entry.icon) {
        paint_icon_glyph(painter, *entry.icon, false, label_color, icon_center, 16.0f);
    }
    const float top = rect.center().y - label->size().y / 2.0f;
    if (!entry.label.empty()) {
        painter.galley({rect.left() + menu_icon_column, top}, label, label_color);
    }
    if (shortcut && !shortcut->is_empty()) {
        painter.galley(
            {rect.right() - menu_right_margin - shortcut->size().x, top}, shortcut, label_color);
    }
}

std::optional<std::string> shortcut_label_of(std::optional<ui::KeyboardShortcut> shortcut) {
    if (!shortcut) {
        return std::nullopt;
    }
    return format_shortcut_label(ui::format_shortcut(*shortcut));
}

// Shows the entry, switching the area to disabled for it alone when asked.
ui::Response show_entry_enabled_or_not(ui::Ui& ui, const MenuEntry& entry, bool enabled) {
    return add_enabled_or_not(ui, enabled, [&](ui::Ui& inner) { return show_menu_entry(entry, inner); });
}

bool activate_and_close(ui::Ui& ui, const ui::Response& r) {
    if (!r.clicked()) {
        return false;
    }
    ui::close_menu(ui);
    return true;
}

} // namespace

float menu_entry_width(float label_width, std::optional<float> shortcut_width) {
    return menu_icon_column + label_width +
           (shortcut_width ? *shortcut_width + menu_shortcut_gap : 0.0f) + menu_right_margin;
}

ui::Response show_menu_entry(const MenuEntry& entry, ui::Ui& ui) {
    ui::Context& ctx = ui.ctx();
    const bool dark = dark_theme(ctx);
    const bool enabled = ui.is_enabled();
    const ui::Color32 label_color =
        pick(dark, enabled ? colors::strong_text : colors::disabled_text);
    const ui::Color32 shortcut_color =
        pick(dark, enabled ? colors::secondary_text : colors::disabled_text);
    const ui::FontId font = ui::FontId::proportional(13.0f);
    auto label = ctx.layout_no_wrap(std::string(entry.label), font, label_color);
    std::shared_ptr<const ui::Galley> shortcut;
    std::optional<float> shortcut_width;
    if (entry.shortcut_label) {
        shortcut = ctx.layout_no_wrap(*entry.shortcut_label, font, shortcut_color);
        shortcut_width = shortcut->size().x;
    }
    const ui::Vec2 size{menu_entry_width(label->size().x, shortcut_width), menu_entry_height};
    const ui::Response r = ui.allocate_response(size, ui::Sense::click());
    publish_entry(ui, entry, r);
    if (ui.clip_rect().intersects(r.rect)) {
        paint_entry(ui, entry, r, label, shortcut, label_color);
    }
    return r;
}

bool add_menu_command_entry(
    ui::Ui& ui,
    std::string_view author_id,
    std::optional<std::string_view> icon,
    std::string_view label,
    std::optional<ui::KeyboardShortcut> shortcut,
    std::optional<bool> checked,
    std::optional<std::string_view> disabled_reason,
    std::optional<std::string_view> hint) {
    const MenuEntry entry{
        .shortcut_label = shortcut_label_of(shortcut),
        .label = label,
        .icon = icon,
        .author_id = author_id,
        .checked = checked};
    ui::Response r = show_entry_enabled_or_not(ui, entry, !disabled_reason.has_value());
    attach_disabled_reason(r, disabled_reason);
    if (!disabled_reason && hint) {
        if (ui::A11yNode* node = ui.ctx().accessibility_node(r.id)) {
            node->description.assign(*hint);
        }
        r.on_hover_text(*hint);
    }
    return activate_and_close(ui, r);
}

bool menu_item_with_shortcut(
    ui::Ui& ui,
    std::string_view label,
    std::optional<std::string_view> icon,
    std::optional<ui::KeyboardShortcut> shortcut,
    bool enabled) {
    const MenuEntry entry{
        .shortcut_label = shortcut_label_of(shortcut), .label = label, .icon = icon};
    const ui::Response r = show_entry_enabled_or_not(ui, entry, enabled);
    return activate_and_close(ui, r);
}

bool add_menu_item_with_shortcut(
    ui::Ui& ui,
    std::string_view author_id,
    std::string_view label,
    bool selected,
    std::optional<ui::KeyboardShortcut> shortcut) {
    const MenuEntry entry{
        .shortcut_label = shortcut_label_of(shortcut),
        .label = label,
        .author_id = author_id,
        .checked = selected ? std::optional<bool>(true) : std::nullopt};
    const ui::Response r = show_menu_entry(entry, ui);
    return activate_and_close(ui, r);
}

std::string format_shortcut_label(std::string_view shortcut_text) {
    catalogue::ShortcutParts parts{shortcut_text};
    std::string out;
    bool first = true;
    while (auto part = catalogue::next_shortcut_part(parts)) {
        if (!first) {
            out += '+';
        }
        out += *part;
        first = false;
    }
    return out;
}

} // namespace quorvane::app::widgets
