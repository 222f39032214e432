#include "app/src/widgets/tab_strip/tab_paint.hpp"

#include "app/src/ui/galley.hpp"
#include "app/src/ui/painter.hpp"
#include "app/src/ui/stock/misc.hpp"
#include "app/src/ui/ui_builder.hpp"
#include "app/src/widgets/icon_glyph.hpp"
#include "app/src/widgets/tab_strip/tab_entry.hpp"
#include "app/src/widgets/theme_colors.hpp"

#include <algorithm>
#include <cmath>

namespace quorvane::app::widgets {

namespace {

using ui::Color32;

constexpr ThemedColor tab_shadow{
    Color32::premultiplied(1, 2, 3, 22), Color32::premultiplied(0, 0, 0, 69)};
constexpr std::string_view tab_document_glyph = "\uE702";
constexpr std::string_view tab_close_glyph = "\uE4F6";
constexpr float tab_corner_radius = 6.0f;

std::uint8_t hover_progress_byte(float v) {
    return static_cast<std::uint8_t>(std::trunc(std::clamp(v + 0.5f, 0.0f, 255.0f)));
}

void paint_tab_background(
    ui::Painter& painter,
    bool dark,
    const TabPaintParams& params,
    ui::Rect r,
    bool no_separator,
    bool is_active) {
    const auto radius = ui::CornerRadius::same(tab_corner_radius);
    if (params.active) {
        painter.shadow(
            r.translate({0.0f, 1.0f}),
            radius,
            ui::Shadow{.blur = 3.0f, .color = pick(dark, tab_shadow)});
        painter.rect(
            r, radius, pick(dark, colors::surface), ui::Stroke{1.0f, pick(dark, colors::border)});
        return;
    }
    if (params.drop_highlight) {
        painter.rect(
            r,
            radius,
            pick(dark, colors::accent_tint),
            ui::Stroke{1.5f, pick(dark, colors::accent)});
        return;
    }
    const float u = params.hover_progress;
    if (u > 0.0f) {
        const float k = dark ? 14.0f : 2.0f;
        const std::uint8_t g = hover_progress_byte(k * u);
        painter.rect_filled(
            r, radius, Color32::premultiplied(g, g, g, hover_progress_byte(15.0f * u)));
    }
    if (!no_separator && !is_active && u < 0.5f) {
        const float x = params.rect.right();
        const float middle = params.rect.center().y;
        painter.vline(
            x, middle - 7.0f, middle + 7.0f, ui::Stroke{1.0f, pick(dark, colors::border)});
    }
}

ui::FontId tab_font(const ui::Ui& ui, bool active) {
    const ui::FontFamily medium = ui::FontFamily::named("medium");
    if (active && ui.ctx().font_definitions().has_family(medium)) {
        return ui::FontId{13.0f, medium};
    }
    return ui::FontId::proportional(13.0f);
}

void paint_close_or_dot(
    ui::Ui& ui, ui::Painter& painter, bool dark, const TabEntry& entry, const TabPaintParams& params) {
    if (params.close_shown) {
        if (params.close_hovered) {
            const bool held = ui.ctx().input().pointer.button_down(ui::PointerButton::Primary);
            painter.circle_filled(
                params.close_center,
                9.0f,
                pick(dark, held ? colors::pressed_overlay : colors::hover_overlay));
        }
        paint_icon_glyph(
            painter,
            tab_close_glyph,
            false,
            pick(dark, colors::secondary_text),
            params.close_center,
            12.0f);
    } else if (entry.modified) {
        painter.circle_filled(params.close_center, 3.5f, pick(dark, colors::accent));
    }
}

} // namespace

std::string shorten_middle(std::u32string_view chars, std::size_t keep) {
    const std::size_t head = keep / 3;
    const std::size_t tail = keep - head;
    std::string out;
    for (std::size_t i = 0; i < head && i < chars.size(); ++i) {
        ui::append_utf8(out, chars[i]);
    }
    out += "\u2026";
    for (std::size_t i = chars.size() - std::min(tail, chars.size()); i < chars.size(); ++i) {
        ui::append_utf8(out, chars[i]);
    }
    return out;
}

bool text_fits_width(
    ui::Ui& ui, std::string_view text, const ui::FontId& font, ui::Color32 color, float max_width) {
    return ui.ctx().layout_no_wrap(std::string(text), font, color)->size().x <= max_width;
}

std::string fit_tab_name(
    ui::Ui& ui, std::string_view name, const ui::FontId& font, ui::Color32 color, float width) {
    if (text_fits_width(ui, name, font, color, width)) {
        return std::string(name);
    }
    std::u32string chars;
    for (std::size_t at = 0; at < name.size();) {
        chars.push_back(ui::next_code_point(name, at));
    }
    const std::size_t c = chars.size();
    std::size_t lo = 0;
    if (c > 1) {
        std::size_t hi = c - 1;
        while (lo < hi) {
            const std::size_t mid = (lo + hi + 1) / 2;
            if (text_fits_width(ui, shorten_middle(chars, mid), font, color, width)) {
                lo = mid;
            } else {
                hi = mid - 1;
            }
        }
    }
    return shorten_middle(chars, lo);
}

void paint_tab(
    ui::Ui& ui,
    ui::Painter& painter,
    const TabEntry& entry,
    const TabPaintParams& params,
    bool no_separator,
    bool is_active) {
    const bool dark = dark_theme(ui.ctx());
    const float x = params.rect.left();
    const float w = params.rect.width();
    const float middle = params.rect.center().y;
    const ui::Rect r{{x + 2.0f, params.rect.top()}, {x + w - 2.0f, params.rect.bottom()}};
    paint_tab_background(painter, dark, params, r, no_separator, is_active);

    const float left = x + 12.0f;
    const float icon_x = params.close_on_left ? left + 30.0f : left + 7.0f;
    const float text_right = params.close_on_left ? x + w - 12.0f : x + w - 34.0f;
    const float text_left = icon_x + 12.0f;
    const float m = std::max(text_right - text_left, 0.0f);

    if (entry.busy) {
        const ui::Rect square = ui::Rect::from_center_size({icon_x, middle}, {12.0f, 12.0f});
        ui.child_at(square, std::nullopt, [&](ui::Ui& inner) {
            inner.style_mut().visuals.override_text_color = pick(dark, colors::secondary_text);
            ui::stock::spinner(inner, 12.0f);
        });
    } else {
        paint_icon_glyph(
            painter,
            tab_document_glyph,
            params.active,
            pick(dark, params.active ? colors::accent : colors::secondary_text),
            {icon_x, middle},
            14.0f);
    }

    const ui::FontId font = tab_font(ui, params.active);
    const Color32 text_color =
        pick(dark, params.active ? colors::strong_text : colors::secondary_text);
    ui::LayoutJob job = ui::LayoutJob::simple(
        fit_tab_name(ui, entry.name, font, text_color, m), font, text_color, m);
    job.max_rows = 1;
    job.break_anywhere = true;
    auto galley = ui.ctx().layout(std::move(job));
    painter.galley({text_left, middle - galley->size().y / 2.0f}, galley, text_color);

    paint_close_or_dot(ui, painter, dark, entry, params);
}

void paint_edge_fade(ui::Painter& painter, ui::Rect rect, ui::Color32 color, bool opaque_on_left) {
    const Color32 left = opaque_on_left ? color : Color32::transparent();
    const Color32 right = opaque_on_left ? Color32::transparent() : color;
    ui::Mesh mesh;
    mesh.vertices = {
        {rect.left_top(), {}, left},
        {rect.right_top(), {}, right},
        {rect.right_bottom(), {}, right},
        {rect.left_bottom(), {}, left}};
    mesh.indices = {0, 1, 2, 0, 2, 3};
    mesh.solid = true;
    painter.mesh(std::move(mesh));
}

} // namespace quorvane::app::widgets
