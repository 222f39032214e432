// Documents handed over by later launches of the program, and its requests
// to raise the window. The documents are taken into the App's waiting list,
// which the dropped-files step opens; signing links are only logged.
#pragma once

namespace quorvane::app::ui {
class Context;
}

namespace quorvane::app::app {

struct App;

void take_open_requests(App& app, ui::Context& ctx);

} // namespace quorvane::app::app
