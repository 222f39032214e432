// A work mode picked in the main bar is not applied while the bar is drawn:
// the bar leaves it in the toolkit's temporary memory, and the frame applies
// it once the central area has been drawn, then repaints at once so that the
// next frame shows the new mode.
#pragma once

#include <cstdint>

namespace quorvane::app::ui {
class Context;
}

namespace quorvane::app::app {

struct App;
enum class AppMode : std::uint8_t;

// Leaves `mode` for the frame to apply after the central area.
void request_app_mode(ui::Context& ctx, AppMode mode);

// Takes the requested mode (so it is applied once) and, when there was one,
// switches to it and asks for a repaint.
void apply_requested_mode(App& app, ui::Context& ctx);

} // namespace quorvane::app::app
