#include "app/src/edit/accessibility_text.hpp"

#include "app/src/ui/context.hpp"

namespace quorvane::app::edit {

void set_accessibility_node_text(
    ui::Context& ctx, ui::Id widget, ui::Role role, std::string_view text) {
    ui::A11yNode* node = ctx.accessibility_node(widget);
    if (node == nullptr) {
        return;
    }
    node->role = role;
    node->label.assign(text);
}

} // namespace quorvane::app::edit
