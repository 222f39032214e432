// The frame's handling of finished open jobs: an opened document goes into
// the tab whose job it was; a failure is kept by the tab for display, or
// closes a tab that was made only to receive that document.
#pragma once

#include <cstdint>

namespace quorvane::app::app {

struct App;
namespace tabs {
struct Tab;
}

enum class OpenOutcome : std::uint8_t { Nothing, Applied, CloseTab };

// Takes the reply of the tab's open job when it has come: the document goes
// into the tab, a password request opens the password dialog, a failure is
// kept by the tab (CloseTab: the tab was made only for this document).
OpenOutcome take_open_result(App& app, tabs::Tab& tab);

// Applies every finished open job of every tab; switching tabs is held
// meanwhile. Returns whether anything changed.
bool apply_open_results(App& app);

} // namespace quorvane::app::app
