// The look and the spacing rules of the toolkit: one style for the light and
// one for the dark theme; the context picks one from the theme preference.
#pragma once

#include "app/src/ui/color.hpp"
#include "app/src/ui/fonts.hpp"
#include "app/src/ui/shapes.hpp"
#include "app/src/ui/types.hpp"

#include <cstdint>
#include <optional>

namespace quorvane::app::ui {

enum class Theme : std::uint8_t { Light, Dark };
enum class ThemePreference : std::uint8_t { System, Light, Dark };

struct WidgetVisuals {
    Color32 bg_fill{};      // background of widgets that have one (buttons, check boxes)
    Color32 weak_bg_fill{}; // background of buttons
    Stroke bg_stroke{};     // outline
    Stroke fg_stroke{};     // text and marks
    CornerRadius corner_radius{};
    float expansion = 0.0f; // grows the drawn rectangle
};

struct WidgetStates {
    WidgetVisuals noninteractive{};
    WidgetVisuals inactive{};
    WidgetVisuals hovered{};
    WidgetVisuals active{};
    WidgetVisuals open{};
};

struct TextCursorStyle {
    Stroke stroke{};
    bool blink = true;
    float on_duration = 0.5f;
    float off_duration = 0.5f;
};

struct Visuals {
    bool dark_mode = false;
    std::optional<Color32> override_text_color{};
    Color32 strong_text_color{};
    Color32 text_color{};
    Color32 weak_text_color{};
    WidgetStates widgets{};
    Color32 selection_bg{};
    Stroke selection_stroke{};
    Color32 hyperlink_color{};
    Color32 faint_bg_color{};
    Color32 extreme_bg_color{}; // the darkest (or lightest) background: text fields
    Color32 text_edit_bg_color{};
    Color32 code_bg_color{};
    Color32 warn_fg_color{};
    Color32 error_fg_color{};
    CornerRadius window_corner_radius{};
    Shadow window_shadow{};
    Color32 window_fill{};
    Stroke window_stroke{};
    CornerRadius menu_corner_radius{};
    Color32 panel_fill{};
    Shadow popup_shadow{};
    TextCursorStyle text_cursor{};
    float disabled_alpha = 0.5f;

    [[nodiscard]] static Visuals light();
    [[nodiscard]] static Visuals dark();
    // The colour of ordinary text.
    [[nodiscard]] Color32 text() const { return override_text_color.value_or(text_color); }
};

struct ScrollStyle {
    bool floating = true;
    float bar_width = 10.0f;
    float handle_min_length = 12.0f;
    float bar_inner_margin = 4.0f;
    float bar_outer_margin = 0.0f;
    float floating_width = 2.0f; // width of a dormant floating bar
    bool foreground_color = true;
    float dormant_background_opacity = 0.0f;
    float active_background_opacity = 0.4f;
    float interact_background_opacity = 0.7f;
    float dormant_handle_opacity = 0.0f;
    float active_handle_opacity = 0.6f;
    float interact_handle_opacity = 1.0f;
};

struct Spacing {
    Vec2 item_spacing{8.0f, 3.0f};
    Margin window_margin = Margin::same(6.0f);
    Vec2 button_padding{4.0f, 1.0f};
    Margin menu_margin = Margin::same(6.0f);
    float indent = 18.0f;
    Vec2 interact_size{40.0f, 18.0f}; // minimum size of interactive widgets
    float slider_width = 100.0f;
    float combo_width = 100.0f;
    float text_edit_width = 280.0f;
    float icon_width = 14.0f;
    float icon_width_inner = 8.0f;
    float icon_spacing = 4.0f;
    float tooltip_width = 500.0f;
    float menu_width = 400.0f;
    float menu_spacing = 2.0f;
    float combo_height = 200.0f;
    ScrollStyle scroll{};
};

struct TextStyles {
    FontId small = FontId::proportional(9.0f);
    FontId body = FontId::proportional(12.5f);
    FontId monospace = FontId::monospace(12.0f);
    FontId button = FontId::proportional(12.5f);
    FontId heading = FontId::proportional(18.0f);
};

struct Interaction {
    float tooltip_delay = 0.5f;      // seconds the pointer rests before a hover text shows
    bool selectable_labels = true;   // labels' text can be selected with the pointer
    float resize_grab_radius = 5.0f; // half-width of a panel's resize handle
};

struct Style {
    TextStyles text_styles{};
    Spacing spacing{};
    Interaction interaction{};
    Visuals visuals = Visuals::light();
    float animation_time = 1.0f / 12.0f; // seconds

    [[nodiscard]] static Style light();
    [[nodiscard]] static Style dark();
};

} // namespace quorvane::app::ui
