// The window's own background work, once a pass: the motion preference,
// threads of abandoned jobs, the recovery copies of the tabs, the keyring's
// replies, and the relaunch after a lost graphics device.
#pragma once

namespace quorvane::app::ui {
class Context;
}

namespace quorvane::app::app {

struct App;

void poll_background_jobs(App& app, ui::Context& ctx);

// A lost device closes the window: before the first frame at once, after it
// with the open documents handed to the relaunched process. True when the
// window was told to close.
bool close_for_graphics_loss(App& app, ui::Context& ctx);

} // namespace quorvane::app::app
