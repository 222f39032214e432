// Pop-ups: drop-downs below (or above) a widget and pop-ups at a point. At
// most one drop-down is open in a window (Memory::open_popup); opening one
// closes the other. An open pop-up closes on a press outside it (and outside
// the widget that opened it and the pop-ups it opened itself) and on Escape,
// which it then uses up.
#pragma once

#include "app/src/ui/function_ref.hpp"
#include "app/src/ui/id.hpp"
#include "app/src/ui/layers.hpp"
#include "app/src/ui/types.hpp"

#include <optional>

namespace quorvane::app::ui {

class Context;
class Response;
class Ui;

struct PopupOptions {
    std::optional<float> min_width{}; // the anchor's width for drop-downs when absent
    std::optional<float> max_width{};
    bool above = false; // open upwards
    bool close_on_click_outside = true;
    bool close_on_escape = true;
};

// Shows the drop-down `popup` below `anchor` while it is open; true when shown.
bool popup_below(
    Ui& ui,
    Id popup,
    const Response& anchor,
    FunctionRef<void(Ui&)> content,
    const PopupOptions& options = {});
// Shows the pop-up `popup` with its top-left at `pos` while it is open.
bool popup_at(
    Context& ctx,
    Id popup,
    Vec2 pos,
    FunctionRef<void(Ui&)> content,
    const PopupOptions& options = {});

// Layers that belong to a pop-up (its submenus): a press on them does not
// close it. Registered for the current pass.
void register_popup_child_layer(Context& ctx, Id popup, const LayerId& layer);

} // namespace quorvane::app::ui
