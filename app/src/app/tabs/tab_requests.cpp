#include "app/src/app/tabs/tab_requests.hpp"

#include "app/src/document_area/busy_display.hpp"

#include "app/src/app/app_state.hpp"
#include "app/src/app/modes/work_modes.hpp"
#include "app/src/history/deferred_actions.hpp"
#include "app/src/ui/ui.hpp"

#include <array>
#include <optional>

namespace quorvane::app::app::tabs {

namespace {

constexpr std::uint8_t links_page = static_cast<std::uint8_t>(catalogue::FileToolKind::Links);

// The annotation tool and what it was doing end; a selection made with it
// is let go.
void leave_annotation_tool(Tab& tab) {
    tab.annotation_tool = 0;
    tab.annotation_tools.selected.reset();
}

} // namespace

void leave_current_tool(App& app) {
    Tab& tab = *app.active_tab;
    if (app.active_task_panel == links_page && app.mode != AppMode::Organize && tab.document) {
        cancel_active_tool_interaction(app);
        return;
    }
    switch (app.mode) {
    case AppMode::Read: break;
    case AppMode::Edit:
        if (tab.replace_search.active) {
            tab.replace_search.active = false;
        } else {
            history::flush_pending_history(app);
            app.hand_tool = false;
        }
        break;
    case AppMode::Annotate: leave_annotation_tool(tab); break;
    case AppMode::Organize:
        tab.page_tool = no_page_tool;
        tab.organize.crop_tool.reset();
        tab.organize.crop_scope = 0;
        break;
    case AppMode::Form: switch_app_mode(app, AppMode::Read); break;
    case AppMode::Protect:
        history::flush_pending_history(app);
        leave_annotation_tool(tab);
        break;
    }
}

bool tab_has_long_running_work(const Tab& tab, std::chrono::steady_clock::time_point now) {
    return document_area::tab_busy_for_display(tab, now);
}

bool tab_busy_progress(const Tab& tab, ui::Ui& ui, ui::Rect rect) {
    if (!tab_has_long_running_work(tab, std::chrono::steady_clock::now())) {
        return false;
    }
    const ui::Rect bar{{rect.min.x + 1.0f, rect.min.y}, {rect.max.x - 1.0f, rect.max.y}};
    ui.child_at(bar, std::nullopt, [&](ui::Ui& child) {
        (void)child.progress_bar(0.0f, {.width = bar.width(), .animate = true});
    });
    ui.ctx().request_repaint();
    return true;
}

} // namespace quorvane::app::app::tabs
