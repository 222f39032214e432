// The form's widgets over a drawn page while the user fills the form: each
// fillable widget is tinted, the one under the pointer outlined, and a
// click on it is kept for the frame update (which toggles a box, selects a
// radio option or opens the text editor). The widget being edited leaves
// its place on the screen for the editor.
#pragma once

#include "core/src/forms/field_info.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quorvane::app::ui {
class Painter;
}
namespace quorvane::app::text_selection {
struct PageGeometry;
}

namespace quorvane::app::app::form_filling {

// A widget the user clicked.
struct WidgetClick {
    std::string full_name{};
    std::size_t widget = 0;
    std::array<float, 4> screen_rect{}; // min x, min y, max x, max y
};

struct WidgetOverlay {
    const std::vector<core::forms::FormFieldInfo>* fields = nullptr;
    // The widget being edited (full name, widget index).
    std::optional<std::pair<std::string, std::size_t>> editing{};
    std::vector<WidgetClick> clicks{};                   // out
    std::optional<std::array<float, 4>> editing_rect{}; // out: screen min x, min y, max x, max y
};

// Whether the user can fill the widget's field by clicking it: a value kind
// the view fills (text kinds, check box, radio button, list and combo box),
// not read-only, and
// the widget shown.
[[nodiscard]] bool widget_fillable(const core::forms::FormFieldInfo& field, std::size_t widget);

// Draws and handles the widgets of `page` placed by `geometry`.
void show_widget_overlay(
    WidgetOverlay& overlay, ui::Painter& painter, std::uint64_t page, const text_selection::PageGeometry& geometry);

} // namespace quorvane::app::app::form_filling
