#include "app/src/app/modes/inspector_subject.hpp"

#include "app/src/app/app_state.hpp"
#include "app/src/app/modes/work_modes.hpp"

namespace quorvane::app::app {

InspectorSubject inspector_subject(const App& app) {
    const WorkspacePanel panel = effective_ui_mode(app);
    InspectorSubject subject{.kind = panel.group};
    switch (panel.group) {
    case 1:
    case 2:
    case 3:
    case 5:
        subject.sub_kind = panel.panel;
        break;
    case 4:
        if (panel.panel != no_page_tool) {
            subject.sub_kind = panel.panel;
        }
        break;
    default:
        break;
    }
    return subject;
}

bool subject_wants_inspector(const InspectorSubject& subject) {
    if (subject.object || subject.kind == 6) {
        return true;
    }
    switch (subject.kind) {
    case 1:
    case 2:
    case 3:
    case 5:
        return subject.sub_kind.value_or(0) != 0;
    case 4:
        return subject.sub_kind.has_value();
    default:
        return false;
    }
}

} // namespace quorvane::app::app
