// The view commands of the catalogue that the status bar issues (zoom in
// and out, the fits, the view kind, the reset of the view's turn), carried
// out on the active tab, and the bar's way of issuing any command: the
// journal line, the availability test, then the command or the reason.
#pragma once

#include "app/src/catalogue/catalog_command.hpp"

namespace quorvane::app::app {
struct App;
}

namespace quorvane::app::app::status_bar {

// True when the command is one of the view commands and was carried out.
bool apply_view_command(App& app, catalogue::CatalogCommand command);

// "commande {}" in the journal, then the command when it can run now,
// else an information toast with the reason.
void run_bar_command(App& app, catalogue::CatalogCommand command);

} // namespace quorvane::app::app::status_bar
