// An area: content at a fixed or anchored place, in a layer of its own,
// sized by what it holds. Its size is remembered from pass to pass; the first
// time an area appears its content is laid out without being drawn and the
// pass is discarded, so the area is drawn in the right place from the first
// frame it is seen.
#pragma once

#include "app/src/ui/function_ref.hpp"
#include "app/src/ui/id.hpp"
#include "app/src/ui/layers.hpp"
#include "app/src/ui/response.hpp"
#include "app/src/ui/types.hpp"

#include <optional>

namespace quorvane::app::ui {

class Context;
class Ui;

struct Area {
    Id id{};
    Order order = Order::Middle;
    // The point where the area's pivot goes.
    std::optional<Vec2> fixed_pos{};
    Align2 pivot = Align2::left_top();
    // Or: aligned in the constraint rectangle (the screen by default), moved
    // by an offset.
    std::optional<Align2> anchor{};
    Vec2 anchor_offset{};
    bool interactable = true;
    bool constrain = true; // kept inside the constraint rectangle
    std::optional<Rect> constrain_rect{};
    std::optional<float> max_width{}; // of the content; the constraint width when absent
    std::optional<float> min_width{};

    struct Output {
        Response response{};
        Rect rect{};              // the area as placed
        bool sizing_pass = false; // laid out unseen to learn its size
    };
    Output show(Context& ctx, FunctionRef<void(Ui&)> content) const;
    [[nodiscard]] LayerId layer_id() const { return {order, id}; }
};

} // namespace quorvane::app::ui
