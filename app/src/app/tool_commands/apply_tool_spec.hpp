// Carrying out one command of the catalogue on the application: the modes,
// tools, panels and view settings it switches, and the page commands it
// starts. The availability test and the journal line come first, in
// run_catalog_command; apply_tool_spec assumes the command may run.
#pragma once

#include "app/src/catalogue/catalog_command.hpp"
#include "app/src/document_actions/command_availability.hpp"

#include <cstdint>
#include <vector>

namespace quorvane::app::ui {
class Context;
}

namespace quorvane::app::app {

struct App;

namespace tabs {
struct Tab;
}

// The pages a page command applies to: the chosen pages when there are any,
// else the current page; none without a document.
[[nodiscard]] std::vector<std::uint64_t> selected_page_indices(const tabs::Tab& tab);

// Whether this version carries the command out (menus show the others
// disabled).
[[nodiscard]] bool catalog_command_supported(catalogue::CatalogCommand command);

// Carries the command out. A command this version cannot carry out yet
// tells the user so ("menu-not-ready") and changes nothing.
void apply_tool_spec(App& app, catalogue::CatalogCommand command, ui::Context& ctx);

// The journal line "commande {}" with the command's name, the availability
// test for `origin`, then the command or the toast that tells why not.
// True when the command ran.
bool run_catalog_command(
    App& app, catalogue::CatalogCommand command, document_actions::CommandOrigin origin, ui::Context& ctx);

} // namespace quorvane::app::app
