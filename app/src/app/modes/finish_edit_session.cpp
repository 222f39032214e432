#include "app/src/app/modes/finish_edit_session.hpp"

#include "app/src/app/app_state.hpp"
#include "app/src/app/modes/work_modes.hpp"
#include "app/src/history/deferred_actions.hpp"
#include "core/src/support/logging.hpp"

namespace quorvane::app::app {

void finish_edit_session(App& app, std::uint8_t mode) {
    tabs::Tab& tab = *app.active_tab;
    if (tab.document) {
        history::flush_pending_history(app);
    }
    form_fields_panel::FormDesignState& design = tab.form_design;
    if (const auto committed = form_fields_panel::commit_field_properties(design.record); !committed) {
        core::support::logger("quorvane_app::app")->error("propriétés du champ non écrites : {}", committed.error());
    }
    tab.form_design_open = 0;
    tab.form_design_from_form = 0;
    design.tool = 255;
    design.drawing_started.reset();
    design.selection.clear();
    form_fields_panel::clear_field_record(design.record);
    switch_app_mode(app, mode == static_cast<std::uint8_t>(AppMode::Form) ? AppMode::Form : AppMode::Edit);
}

} // namespace quorvane::app::app
