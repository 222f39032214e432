// Documents handed over by later launches of the program, and its requests
// to raise the window. The first pass only shows the window; documents
// open from the next one.
#pragma once

namespace quorvane::app::ui {
class Context;
}

namespace quorvane::app::app {

struct App;

void take_open_requests(App& app, ui::Context& ctx);

} // namespace quorvane::app::app
