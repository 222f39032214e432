#include "app/src/app/hand/objects_command.hpp"

#include "app/src/app/app_state.hpp"
#include "app/src/app/modes/work_modes.hpp"
#include "app/src/app/toast_actions.hpp"
#include "app/src/catalogue/catalog_command.hpp"
#include "app/src/document_actions/app_commands.hpp"
#include "app/src/document_actions/file_actions.hpp"
#include "core/src/support/logging.hpp"

namespace quorvane::app::app {

void run_objects_command(App& app, std::uint8_t sub, std::uint8_t argument) {
    const tabs::Tab& tab = *app.active_tab;
    if (!tab.document || document_actions::tab_busy_with_work(tab)) {
        return;
    }
    if (!tab.document->permissions.modify) {
        toast_unavailable_reason(app, document_actions::UnavailableReason::RestrictedModify);
        return;
    }
    if (app.mode != AppMode::Edit) {
        switch_app_mode(app, AppMode::Edit);
    }
    const catalogue::CatalogCommand command{sub, argument};
    core::support::logger("quorvane_app::app")
        ->warn("commande d’objet indisponible dans cette version : {}", catalogue::command_text(command));
    toast_unavailable_reason(app, document_actions::command_not_ready_id);
}

} // namespace quorvane::app::app
