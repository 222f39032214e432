// The window's own background work, once a pass: the motion preference,
// threads of abandoned jobs, the recovery copies of the tabs, the keyring's
// replies, and the updates.
#pragma once

namespace quorvane::app::ui {
class Context;
}

namespace quorvane::app::app {

struct App;

void poll_background_jobs(App& app, ui::Context& ctx);

} // namespace quorvane::app::app
