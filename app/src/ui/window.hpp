// Windows inside the main window: a framed area with an identity (the
// toolkit keeps its size and place under it), and the blocking window, which
// lies over a backdrop that covers the whole window and takes every pointer
// action aimed at what is beneath.
#pragma once

#include "app/src/ui/color.hpp"
#include "app/src/ui/frame.hpp"
#include "app/src/ui/function_ref.hpp"
#include "app/src/ui/id.hpp"
#include "app/src/ui/layers.hpp"
#include "app/src/ui/response.hpp"
#include "app/src/ui/types.hpp"

#include <optional>

namespace quorvane::app::ui {

class Context;
class Ui;

struct Window {
    Id id{};
    std::optional<Frame> frame{}; // the style's window frame when absent
    std::optional<float> width{}; // of the content; content-sized when absent
    Order order = Order::Middle;
    Align2 anchor = Align2::center_center();
    Vec2 anchor_offset{};
    std::optional<Vec2> fixed_pos{};

    // The frame's response, or none in the pass that only measures the window.
    std::optional<Response> show(Context& ctx, FunctionRef<void(Ui&)> content) const;
};

struct Modal {
    Id id{};
    std::optional<Color32> backdrop{}; // premultiplied; a dim default when absent
    std::optional<Frame> frame{};
    std::optional<float> width{};
    bool close_on_escape = true;
    bool close_on_backdrop = true;

    struct Output {
        std::optional<Response> response{};
        // Close request of this pass: the backdrop was clicked, Escape was
        // pressed while this is the topmost blocking window and no pop-up is
        // open (only then is the Escape press used up), or the content asked
        // (Ui::close_window).
        bool close_requested = false;
        bool backdrop_clicked = false;
        bool escape_pressed = false;
        bool content_asked = false;
    };
    Output show(Context& ctx, FunctionRef<void(Ui&)> content) const;
    [[nodiscard]] LayerId backdrop_layer() const {
        return {Order::Foreground, id.with("backdrop")};
    }
    [[nodiscard]] LayerId window_layer() const { return {Order::Foreground, id}; }
};

} // namespace quorvane::app::ui
