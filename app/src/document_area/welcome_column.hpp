// The centred column the start screen lays its content out in: as wide as
// the window allows within 176 to 960 px, 48 px below the top.
#pragma once

#include "app/src/ui/function_ref.hpp"

namespace quorvane::app::ui {
class Ui;
}

namespace quorvane::app::document_area {

struct WelcomeColumn {
    float width = 0.0f;
    float margin = 0.0f; // left of the column
};

// width = available − 64 kept within 176..960; the margin centres it.
[[nodiscard]] WelcomeColumn welcome_column_metrics(float available_width);

// 48 px of space, then a row: the margin (rounded to 1/32 px) and a column
// of the computed width running `content`.
void welcome_column_layout(ui::Ui& ui, ui::FunctionRef<void(ui::Ui&)> content);

} // namespace quorvane::app::document_area
