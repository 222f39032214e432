// Naming a widget's accessibility node from code that draws it itself.
#pragma once

#include "app/src/ui/a11y.hpp"
#include "app/src/ui/id.hpp"

#include <string_view>

namespace quorvane::app::ui {
class Context;
}

namespace quorvane::app::edit {

// Gives the widget's node of this frame `role` and the label `text`; nothing
// while the accessibility tree is off or no node exists for the widget.
void set_accessibility_node_text(
    ui::Context& ctx, ui::Id widget, ui::Role role, std::string_view text);

} // namespace quorvane::app::edit
