#include "app/src/ui/style.hpp"

namespace quorvane::app::ui {

namespace {

WidgetVisuals
widget(Color32 bg, Color32 weak_bg, Stroke bg_stroke, Stroke fg_stroke, float expansion = 0.0f) {
    return {bg, weak_bg, bg_stroke, fg_stroke, CornerRadius::same(2.0f), expansion};
}

} // namespace

Visuals Visuals::dark() {
    Visuals v;
    v.dark_mode = true;
    v.strong_text_color = Color32::gray(255);
    v.text_color = Color32::gray(140);
    v.weak_text_color = Color32::gray(100);
    v.widgets.noninteractive = widget(
        Color32::gray(27),
        Color32::gray(27),
        {1.0f, Color32::gray(60)},
        {1.0f, Color32::gray(140)});
    v.widgets.inactive =
        widget(Color32::gray(60), Color32::gray(60), {}, {1.0f, Color32::gray(180)});
    v.widgets.hovered = widget(
        Color32::gray(70),
        Color32::gray(70),
        {1.0f, Color32::gray(150)},
        {1.5f, Color32::gray(240)},
        1.0f);
    v.widgets.active = widget(
        Color32::gray(55),
        Color32::gray(55),
        {1.0f, Color32::gray(255)},
        {2.0f, Color32::gray(255)},
        1.0f);
    v.widgets.open = widget(
        Color32::gray(27),
        Color32::gray(45),
        {1.0f, Color32::gray(60)},
        {1.0f, Color32::gray(210)});
    v.selection_bg = Color32::rgb(0, 92, 128);
    v.selection_stroke = {1.0f, Color32::rgb(192, 222, 255)};
    v.hyperlink_color = Color32::rgb(90, 170, 255);
    v.faint_bg_color = Color32::gray(10);
    v.extreme_bg_color = Color32::gray(10);
    v.text_edit_bg_color = Color32::gray(10);
    v.code_bg_color = Color32::gray(64);
    v.warn_fg_color = Color32::rgb(255, 143, 0);
    v.error_fg_color = Color32::rgb(255, 0, 0);
    v.window_corner_radius = CornerRadius::same(6.0f);
    v.window_shadow = {{10.0f, 20.0f}, 15.0f, 0.0f, Color32::premultiplied(0, 0, 0, 96)};
    v.window_fill = Color32::gray(27);
    v.window_stroke = {1.0f, Color32::gray(60)};
    v.menu_corner_radius = CornerRadius::same(6.0f);
    v.panel_fill = Color32::gray(27);
    v.popup_shadow = {{6.0f, 10.0f}, 8.0f, 0.0f, Color32::premultiplied(0, 0, 0, 96)};
    v.text_cursor = {{2.0f, Color32::rgb(192, 222, 255)}, true, 0.5f, 0.5f};
    return v;
}

Visuals Visuals::light() {
    Visuals v;
    v.dark_mode = false;
    v.strong_text_color = Color32::gray(0);
    v.text_color = Color32::gray(80);
    v.weak_text_color = Color32::gray(130);
    v.widgets.noninteractive = widget(
        Color32::gray(248),
        Color32::gray(248),
        {1.0f, Color32::gray(190)},
        {1.0f, Color32::gray(80)});
    v.widgets.inactive =
        widget(Color32::gray(230), Color32::gray(230), {}, {1.0f, Color32::gray(60)});
    v.widgets.hovered = widget(
        Color32::gray(220),
        Color32::gray(220),
        {1.0f, Color32::gray(105)},
        {1.5f, Color32::gray(0)},
        1.0f);
    v.widgets.active = widget(
        Color32::gray(165),
        Color32::gray(165),
        {1.0f, Color32::gray(0)},
        {2.0f, Color32::gray(0)},
        1.0f);
    v.widgets.open = widget(
        Color32::gray(220),
        Color32::gray(220),
        {1.0f, Color32::gray(160)},
        {1.0f, Color32::gray(0)});
    v.selection_bg = Color32::rgb(144, 209, 255);
    v.selection_stroke = {1.0f, Color32::rgb(0, 83, 125)};
    v.hyperlink_color = Color32::rgb(0, 155, 255);
    v.faint_bg_color = Color32::gray(245);
    v.extreme_bg_color = Color32::gray(255);
    v.text_edit_bg_color = Color32::gray(255);
    v.code_bg_color = Color32::gray(230);
    v.warn_fg_color = Color32::rgb(255, 100, 0);
    v.error_fg_color = Color32::rgb(255, 0, 0);
    v.window_corner_radius = CornerRadius::same(6.0f);
    v.window_shadow = {{10.0f, 20.0f}, 15.0f, 0.0f, Color32::premultiplied(0, 0, 0, 25)};
    v.window_fill = Color32::gray(248);
    v.window_stroke = {1.0f, Color32::gray(190)};
    v.menu_corner_radius = CornerRadius::same(6.0f);
    v.panel_fill = Color32::gray(248);
    v.popup_shadow = {{6.0f, 10.0f}, 8.0f, 0.0f, Color32::premultiplied(0, 0, 0, 25)};
    v.text_cursor = {{2.0f, Color32::rgb(0, 83, 125)}, true, 0.5f, 0.5f};
    return v;
}

Style Style::light() {
    Style s;
    s.visuals = Visuals::light();
    return s;
}

Style Style::dark() {
    Style s;
    s.visuals = Visuals::dark();
    return s;
}

} // namespace quorvane::app::ui
