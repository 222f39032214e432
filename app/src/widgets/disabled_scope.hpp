// One widget shown disabled while the area around it stays enabled.
#pragma once

#include "app/src/ui/function_ref.hpp"
#include "app/src/ui/response.hpp"
#include "app/src/ui/ui_builder.hpp"

namespace quorvane::app::widgets {

// Adds the widget as is when `enabled` (or when the area is disabled
// already); otherwise inside a disabled scope, which fades it and takes its
// input away, so the widgets after it are untouched.
inline ui::Response add_enabled_or_not(ui::Ui& ui, bool enabled, ui::FunctionRef<ui::Response(ui::Ui&)> add) {
    if (enabled || !ui.is_enabled()) {
        return add(ui);
    }
    ui::Response response;
    ui.scope([&](ui::Ui& disabled) {
        disabled.disable();
        response = add(disabled);
    });
    return response;
}

} // namespace quorvane::app::widgets
