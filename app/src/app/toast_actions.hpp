// What a toast's button does once pressed: save the tab's document again
// or under another name, open what can be read of a damaged file, undo,
// show a folder.
// The toast stack calls this with the action of the pressed button.
#pragma once

namespace quorvane::app::ui {
class Context;
}

namespace quorvane::app::widgets {
struct ToastAction;
}

namespace quorvane::app::app {

struct App;

// A tab named by the action that is gone makes the action do nothing.
void perform_toast_action(App& app, const widgets::ToastAction& action, ui::Context& ctx);

} // namespace quorvane::app::app
