#include "app/src/app/status_bar/view_commands.hpp"

#include "app/src/app/app_state.hpp"
#include "app/src/app/toast_actions.hpp"
#include "app/src/app/view_rotation.hpp"
#include "app/src/diagnostics/journal_action.hpp"
#include "app/src/document_actions/app_commands.hpp"
#include "app/src/document_area/document_area.hpp"

namespace quorvane::app::app::status_bar {

using catalogue::CatalogKind;

bool apply_view_command(App& app, catalogue::CatalogCommand command) {
    tabs::Tab& tab = *app.active_tab;
    switch (catalogue::kind_of(command)) {
    case CatalogKind::ZoomIn:
        document_area::set_view_zoom_at_anchor(tab, std::nullopt, tab.zoom * 1.25f);
        return true;
    case CatalogKind::ZoomOut:
        document_area::set_view_zoom_at_anchor(tab, std::nullopt, tab.zoom * 0.8f);
        return true;
    case CatalogKind::FitWidth:
        tab.zoom_mode = tabs::ZoomMode::FitWidth;
        return true;
    case CatalogKind::FitPage:
        tab.zoom_mode = tabs::ZoomMode::FitPage;
        tab.rezoom_pending = true;
        return true;
    case CatalogKind::View: {
        if (command.argument > 2) {
            return false;
        }
        const auto kind = static_cast<viewer::ViewLayoutMode>(command.argument);
        app.view_defaults.view_mode = kind;
        if (tab.view_mode != kind) {
            tab.view_mode = kind;
            tab.scroll_request = tab.current_page;
        }
        return true;
    }
    case CatalogKind::ResetViewRotation:
        reset_view_rotation(tab);
        return true;
    default:
        return false;
    }
}

void run_bar_command(App& app, catalogue::CatalogCommand command) {
    diagnostics::journal_action("commande {}", catalogue::command_text(command));
    const auto reason =
        document_actions::app_command_unavailable_reason(app, document_actions::catalog_app_command(command));
    if (reason) {
        toast_unavailable_reason(app, document_actions::unavailable_reason_id(*reason));
        return;
    }
    (void)apply_view_command(app, command);
}

} // namespace quorvane::app::app::status_bar
