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

ui::Response add_icon_button(ui::Ui& ui, const IconButtonParams& params);

// add_icon_button drawn disabled when asked (the drawing area is disabled
// for the call only), with the reason as its hover text and description; a
// disabled button reports no click.
ui::Response add_icon_button_maybe_disabled(
    ui::Ui& ui, const IconButtonParams& params, bool disabled, std::optional<std::string_view> reason = std::nullopt);

// "Tooltip (Shortcut)", or the tooltip (the label when none) alone.
[[nodiscard]] std::string icon_button_hover_text(const IconButtonParams& params);

} // namespace quorvane::app::widgets
