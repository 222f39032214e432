#include "app/src/app/mode_panels.hpp"

#include "app/src/app/app_state.hpp"
#include "app/src/app/modes/inspector_subject.hpp"
#include "app/src/app/modes/work_modes.hpp"
#include "app/src/app/right_panels.hpp"
#include "app/src/document_actions/right_panel.hpp"
#include "app/src/ui/context.hpp"
#include "app/src/widgets/side_rail/side_rail.hpp"

#include <algorithm>

namespace quorvane::app::app {

namespace {

// Task panel 7 sits beside the rail and is never closed for want of room;
// panel 2 stays while a signature is being placed.
constexpr std::uint8_t panel_beside_rail = 7;
constexpr std::uint8_t panel_fill_sign = 2;

bool panel_yields_to_narrow_window(const App& app, std::uint8_t panel, float width) {
    if (panel == panel_beside_rail || width >= narrow_side_panels_width) {
        return false;
    }
    return !(panel == panel_fill_sign && app.signature_placement_state != 0);
}

bool pointer_idle(const ui::Context& ctx) {
    const ui::InputState& input = ctx.input();
    if (input.pointer.any_down()) {
        return false;
    }
    return std::ranges::none_of(input.events, [](const ui::Event& e) {
        return e.kind == ui::Event::Kind::PointerButton && !e.pressed;
    });
}

// Opens the inspector once the subject changes to one it can show. Only
// while the pointer is idle, so never in the middle of a click or a drag.
void open_inspector_on_new_subject(App& app, ui::Context& ctx) {
    if (!pointer_idle(ctx)) {
        return;
    }
    const InspectorSubject now = inspector_subject(app);
    const std::optional<InspectorSubject> before = std::exchange(app.last_inspector_subject, now);
    if (!before || *before == now || !subject_wants_inspector(now)) {
        return;
    }
    if (!app.inspector_shown) {
        app.inspector_shown = true;
        ctx.request_repaint();
    }
}

} // namespace

void show_right_panel(App& app, ui::Context& ctx, std::uint8_t kind) {
    using namespace document_actions;
    if (kind <= 12) {
        show_file_tool_panel(app, ctx);
    } else if (kind == right_panel_redaction) {
        show_redaction_task_panel(app, ctx);
    } else if (kind == right_panel_edit_hints) {
        show_edit_and_form_hints(app, ctx);
    } else if (kind == right_panel_protect_inspector || kind == right_panel_inspector) {
        show_inspector_panel(app, ctx);
    } else if (kind == right_panel_fill_sign) {
        fill_sign_tool_state(app, ctx);
    } else if (kind == right_panel_inspector_strip) {
        inspector_toggle(app, ctx);
    }
}

void show_side_panels(App& app, ui::Context& ctx) {
    if (app.presentation_active) {
        return;
    }
    if (!app.active_tab->document) {
        // Reduced: the tool finder itself comes later; nothing is drawn here.
        return;
    }
    const float width = ctx.screen_rect().width();
    if (app.active_task_panel == no_task_panel) {
        app.ocr_result_applied = false;
    } else if (std::exchange(app.ocr_result_applied, false) &&
               panel_yields_to_narrow_window(app, app.active_task_panel, width)) {
        cancel_active_tool_interaction(app);
    }
    if (app.tool_finder_open) {
        widgets::show_side_rail(app, ctx);
        return;
    }
    if (app.active_task_panel != no_task_panel &&
        panel_yields_to_narrow_window(app, app.active_task_panel, width)) {
        // The task panel takes the rail's place.
        show_file_tool_panel(app, ctx);
        return;
    }
    open_inspector_on_new_subject(app, ctx);
    widgets::show_side_rail(app, ctx);
    show_right_panel(app, ctx, document_actions::right_panel_kind(app));
}

} // namespace quorvane::app::app
