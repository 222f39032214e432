#include "app/src/document_actions/right_panel.hpp"

#include "app/src/app/app_state.hpp"
#include "app/src/app/modes/work_modes.hpp"

namespace quorvane::app::document_actions {

namespace {

constexpr std::uint8_t links_task_panel = 7;
constexpr std::uint8_t redact_tool = 13;

} // namespace

std::uint8_t right_panel_kind(const app::App& app) {
    const app::tabs::Tab& tab = *app.active_tab;
    if (!tab.document) {
        return right_panel_none;
    }
    const std::uint8_t task = app.active_task_panel;
    if (task != app::no_task_panel && task != links_task_panel) {
        return task;
    }
    if (!app.inspector_shown) {
        return task == app::no_task_panel ? right_panel_inspector_strip : right_panel_none;
    }
    if (app.mode == app::AppMode::Protect && tab.annotation_tool == redact_tool) {
        return right_panel_redaction;
    }
    switch (app.mode) {
    case app::AppMode::Edit:
        return right_panel_edit_hints;
    case app::AppMode::Form:
        return right_panel_fill_sign;
    default:
        return app.tool_finder_open ? right_panel_none : right_panel_inspector;
    }
}

} // namespace quorvane::app::document_actions
