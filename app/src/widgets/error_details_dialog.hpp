// The content of the error-details dialog: the message in a notice row,
// the technical details that the user can copy, and the OK button. The
// blocking dialog that holds it decides when it closes.
#pragma once

#include "app/src/ui/frame.hpp"

#include <optional>
#include <string>

namespace quorvane::app::ui {
class Ui;
}

namespace quorvane::app::widgets {

struct ErrorDetailsDialog {
    ui::Frame frame{};
    std::string message{};
    std::optional<std::string> details{};
    std::string ok_label{}; // tr("common-ok")
};

// The content area's width: 420, or on a narrow window its width less 80
// when that is smaller, never below 160.
[[nodiscard]] float error_details_width(float window_width);

// Draws the framed content for one frame; true when OK was clicked. The
// copy button of the details puts them on the clipboard.
bool show_error_details_dialog(const ErrorDetailsDialog& dialog, ui::Ui& ui);

} // namespace quorvane::app::widgets
