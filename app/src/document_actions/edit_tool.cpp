#include "app/src/document_actions/edit_tool.hpp"

#include "app/src/app/app_state.hpp"
#include "app/src/edit/edit_session.hpp"

namespace quorvane::app::document_actions {

void select_edit_tool(app::App& app, std::uint8_t tool) {
    app::tabs::Tab& tab = *app.active_tab;
    tab.add_text_active = tool == 1 ? 1 : 0;
    tab.image_tool_active = tool == 2 ? 1 : 0;
    tab.find_replace_open = 0;
    edit::switch_edit_tool(
        tab.edit_session,
        tool == 1 ? edit::EditToolMode::AddText : edit::EditToolMode::Select,
        tool == 2 ? edit::EditToolTarget::Image : edit::EditToolTarget::Text,
        edit::edit_clock_seconds());
}

} // namespace quorvane::app::document_actions
