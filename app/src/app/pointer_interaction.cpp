#include "app/src/app/pointer_interaction.hpp"

#include "app/src/app/app_state.hpp"

namespace quorvane::app::app {

void end_pointer_interaction(App& app) {
    app.pointer_interaction = PointerInteraction{};
    app.save_waits_for_edit = 0;
}

} // namespace quorvane::app::app
