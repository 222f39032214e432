// The right end of the status bar: whether the active document is being
// saved, has unsaved changes, has never been saved or is saved, and a
// warning while its changes have no recovery copy because writing one
// failed. It only shows; it has no click action.
#pragma once

#include <optional>
#include <string>

namespace quorvane::app::ui {
class Ui;
}

namespace quorvane::app::app {
struct App;
namespace tabs {
struct Tab;
}
} // namespace quorvane::app::app

namespace quorvane::app::app::status_bar {

// The reason the recovery warning shows for: the tab's last recovery-copy
// failure, only while the document has unsaved changes (once saved, the
// changes are safe and the warning goes with the modified state).
[[nodiscard]] std::optional<std::string> recovery_warning_reason(const tabs::Tab& tab);

// Draws the indicator from the right edge of the rest of the row: the
// state's text, the recovery warning, then the state's mark.
void show_save_state(const App& app, ui::Ui& ui);

} // namespace quorvane::app::app::status_bar
