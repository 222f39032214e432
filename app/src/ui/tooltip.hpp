// Hover texts: shown near the pointer once it has rested on a widget for the
// style's tooltip delay, above everything else.
#pragma once

#include "app/src/ui/function_ref.hpp"
#include "app/src/ui/id.hpp"

#include <string_view>

namespace quorvane::app::ui {

class Context;
class Ui;

// Whether the hover text of `widget` (hovered now) is due; asks for a repaint
// at the moment it will be when it is not yet.
bool tooltip_due(Context& ctx, Id widget);
void show_tooltip_text(Context& ctx, Id widget, std::string_view text);
void show_tooltip_ui(Context& ctx, Id widget, FunctionRef<void(Ui&)> content);

} // namespace quorvane::app::ui
