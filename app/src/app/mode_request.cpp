#include "app/src/app/mode_request.hpp"

#include "app/src/app/app_state.hpp"
#include "app/src/app/modes/work_modes.hpp"
#include "app/src/ui/context.hpp"

namespace quorvane::app::app {

namespace {

const ui::Id requested_mode_key = ui::Id::of("quorvane.requested-mode");
constexpr std::uint8_t no_requested_mode = 255;

} // namespace

void request_app_mode(ui::Context& ctx, AppMode mode) {
    ctx.memory().insert_temp<std::uint8_t>(requested_mode_key, static_cast<std::uint8_t>(mode));
}

void apply_requested_mode(App& app, ui::Context& ctx) {
    const std::optional<std::uint8_t> requested = ctx.memory().take_temp<std::uint8_t>(requested_mode_key);
    if (!requested || *requested == no_requested_mode || *requested > static_cast<std::uint8_t>(AppMode::Protect)) {
        return;
    }
    switch_app_mode(app, static_cast<AppMode>(*requested));
    ctx.request_repaint();
}

} // namespace quorvane::app::app
