// The look of a widget in its state (disabled, idle, hovered, pressed).
#pragma once

#include "app/src/ui/response.hpp"
#include "app/src/ui/style.hpp"

namespace quorvane::app::ui::stock {

[[nodiscard]] inline const WidgetVisuals& widget_visuals(const Visuals& v, const Response& r) {
    if (!r.enabled() || !r.sense.interactive()) {
        return v.widgets.noninteractive;
    }
    if (r.is_pointer_button_down_on() || r.clicked()) {
        return v.widgets.active;
    }
    if (r.hovered()) {
        return v.widgets.hovered;
    }
    return v.widgets.inactive;
}

} // namespace quorvane::app::ui::stock
