// One toast on screen: its card (fill, border, corners, shadow, fade-in) and
// its content (kind icon, text, buttons, dismiss button). What the user does
// is reported, never carried out here: a pressed button adds its action and
// the toast's id, the dismiss button the toast's id.
#pragma once

#include "app/src/ui/color.hpp"
#include "app/src/ui/response.hpp"
#include "app/src/widgets/toast/toast.hpp"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace quorvane::app::ui {
class Ui;
}

namespace quorvane::app::widgets {

struct ToastPalette {
    ui::Color32 card{};
    ui::Color32 border{};
    ui::Color32 text{};
    ui::Color32 info{};
    ui::Color32 success{};
    ui::Color32 warning{};
    ui::Color32 error{};
};

[[nodiscard]] ToastPalette toast_palette(bool dark);

// What the user did on the toasts of one frame, in the order done.
struct ToastReports {
    std::vector<ToastAction> actions{};
    std::vector<std::uint64_t> removals{};
};

struct ToastFrameResult {
    ui::Response response{};
    bool focus_inside = false;
};

// Draws `toast` in `stack` (the stack area's content), `width` points wide
// at most, at `appear` opacity (0 to 1).
ToastFrameResult show_toast_frame(
    ui::Ui& stack,
    const Toast& toast,
    float appear,
    const ToastPalette& palette,
    float width,
    std::size_t index,
    ToastReports& reports);

// The inside of one toast (`index` its place in the stack): on one row
// when the stack is at least 280 points wide, else the text above the
// buttons. Returns whether keyboard
// focus is on one of its controls.
bool show_toast_content(
    ui::Ui& ui,
    const Toast& toast,
    const ToastPalette& palette,
    float width,
    std::size_t index,
    ToastReports& reports);

} // namespace quorvane::app::widgets
