// The window's state and its close. The full-screen state the window
// reports is kept in step with the presentation. A close by the user lets
// the window close when nothing is at stake and otherwise becomes the quit,
// which asks. A close asked by the system (its flag in the recovery
// registry) first waits a little for running work, then, when documents
// hold unsaved changes and there is a recovery folder, writes recovery
// copies of them and keeps them for the next start, saves the stored state
// and ends the process at once; when a copy fails or there is no folder it
// asks as a quit does.
#pragma once

#include <chrono>

namespace quorvane::app::ui {
class Context;
}

namespace quorvane::app::app {

struct App;

inline constexpr std::chrono::seconds default_system_close_wait{3};
inline constexpr std::chrono::milliseconds system_close_poll{50};

void update_window_state(App& app, ui::Context& ctx);

// At the end of the program: with the copies kept by a close of the system
// only their locks go (the copies stay for the next start); otherwise every
// tab's copy and every registered copy is removed.
void app_on_exit(App& app);

} // namespace quorvane::app::app
