#include "app/src/app/strip_commands.hpp"

#include "app/src/app/app_state.hpp"
#include "app/src/app/tool_commands/apply_tool_spec.hpp"

#include <utility>
#include <vector>

namespace quorvane::app::app {

bool on_screen_tool_active(const App& app) {
    return app.signature_placement_state != 0;
}

void queue_strip_command(App& app, catalogue::CatalogCommand command) {
    app.queued_strip_commands.push_back(command);
}

void run_strip_commands(App& app, ui::Context& ctx) {
    const std::vector<catalogue::CatalogCommand> commands = std::exchange(app.queued_strip_commands, {});
    for (const catalogue::CatalogCommand command : commands) {
        run_catalog_command(app, command, document_actions::CommandOrigin::ToolBar, ctx);
    }
}

} // namespace quorvane::app::app
