// The square icon button of tool bars, panels, the tab strip and dialogs.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quorvane::app::ui {
class Response;
class Ui;
} // namespace quorvane::app::ui

namespace quorvane::app::widgets {

struct IconButtonParams {
    std::optional<std::string_view> tooltip{};  // the label when absent
    std::optional<std::string_view> shortcut{}; // already written for display
    std::string_view glyph{};
    std::string_view label{}; // accessible name and automation text
    float size = 28.0f;
    float glyph_size = 16.0f;
    std::optional<bool> accessible_selected{}; // on/off buttons only
    bool selected = false;
    bool dot = false;
};

// The parameters of an icon button as the bars name them.
using IconButtonSpec = IconButtonParams;

ui::Response add_icon_button(ui::Ui& ui, const IconButtonParams& params);

// add_icon_button drawn disabled when asked (the drawing area is disabled
// for the call only), with the reason as its hover text and description; a
// disabled button reports no click.
ui::Response add_icon_button_maybe_disabled(
    ui::Ui& ui, const IconButtonParams& params, bool disabled, std::optional<std::string_view> reason = std::nullopt);
struct LabeledIconButtonParams {
    std::string_view hover{}; // shown after the tooltip delay
    std::string_view glyph{};
    std::string_view label{};
    float min_width = 0.0f;
    bool selected = false;
};

// The icon-and-label button of the tool strips and the side rail: 32 pt
// high, the glyph at 16 pt, the label in medium 13 pt.
ui::Response add_labeled_icon_button(ui::Ui& ui, const LabeledIconButtonParams& params);
// The same, disabled alone when `enabled` is false.
ui::Response add_labeled_icon_button_maybe_disabled(ui::Ui& ui, const LabeledIconButtonParams& params, bool enabled);

// The icon button, drawn and sensed as disabled when `enabled` is false
// while the rest of the area stays enabled: the button alone goes into a
// disabled scope, so the widgets after it are untouched.
ui::Response add_icon_button_maybe_disabled(const IconButtonSpec& button, bool enabled, ui::Ui& ui);

// "Tooltip (Shortcut)", or the tooltip (the label when none) alone.
[[nodiscard]] std::string icon_button_hover_text(const IconButtonParams& params);

} // namespace quorvane::app::widgets
