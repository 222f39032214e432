// Panels along the window's edges and the central panel. Each panel takes
// its strip from what the panels before it in the pass left (the available
// rectangle), so the order of the calls is the order of the nesting; the
// central panel takes the rest. Each panel paints in a background layer of
// its own.
#pragma once

#include "app/src/ui/frame.hpp"
#include "app/src/ui/function_ref.hpp"
#include "app/src/ui/id.hpp"
#include "app/src/ui/types.hpp"

#include <limits>
#include <optional>

namespace quorvane::app::ui {

class Context;
class Ui;

struct PanelOutput {
    Rect rect{};
    bool resized = false; // the user dragged the edge in this pass
};

struct TopBottomPanel {
    Id id{};
    bool top = true;
    std::optional<float> exact_height{};
    // Without an exact height the panel is as tall as its content was in the
    // previous pass (this one the first time).
    float default_height = 0.0f;
    std::optional<Frame> frame{};
    bool show_separator_line = true;

    PanelOutput show(Context& ctx, FunctionRef<void(Ui&)> content) const;
};

struct SidePanel {
    Id id{};
    bool left = true;
    float default_width = 200.0f;
    float min_width = 96.0f;
    float max_width = std::numeric_limits<float>::infinity();
    std::optional<float> exact_width{};
    // The inner edge can be dragged; the width is kept in persistent memory.
    bool resizable = true;
    std::optional<Frame> frame{};
    bool show_separator_line = true;

    PanelOutput show(Context& ctx, FunctionRef<void(Ui&)> content) const;
    // The width the panel will take (remembered, clamped).
    [[nodiscard]] float width(const Context& ctx) const;
};

struct CentralPanel {
    std::optional<Frame> frame{};
    PanelOutput show(Context& ctx, FunctionRef<void(Ui&)> content) const;
};

} // namespace quorvane::app::ui
