// A frame: margins, a filled and outlined rounded rectangle and a shadow
// around content. The frame is painted beneath the content, after the
// content has been laid out, so it fits whatever the content took.
#pragma once

#include "app/src/ui/function_ref.hpp"
#include "app/src/ui/painter.hpp"
#include "app/src/ui/response.hpp"
#include "app/src/ui/shapes.hpp"
#include "app/src/ui/style.hpp"
#include "app/src/ui/types.hpp"

namespace quorvane::app::ui {

class Painter;
class Ui;

struct Frame {
    Margin inner_margin{};
    Margin outer_margin{};
    CornerRadius corner_radius{};
    Shadow shadow{};
    Color32 fill{};
    Stroke stroke{};

    [[nodiscard]] static Frame none() { return {}; }
    [[nodiscard]] static Frame group(const Style& style);
    [[nodiscard]] static Frame window(const Style& style);
    [[nodiscard]] static Frame popup(const Style& style);
    [[nodiscard]] static Frame menu(const Style& style);
    [[nodiscard]] static Frame side_top_panel(const Style& style);
    [[nodiscard]] static Frame central_panel(const Style& style);

    // Lays `content` out inside the frame, in the Ui's flow, and allocates the
    // whole frame there.
    Response show(Ui& ui, FunctionRef<void(Ui&)> content) const;

    // For containers: slots for the shadow and the frame, filled by paint().
    struct Slots {
        ShapeSlot shadow{};
        ShapeSlot frame{};
    };
    [[nodiscard]] Slots reserve(Painter& painter) const;
    // The frame around `rect` (the content grown by the inner margin).
    void paint(Painter& painter, Slots slots, Rect rect) const;
};

} // namespace quorvane::app::ui
