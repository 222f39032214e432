// What the window keeps of the signature panel between frames: whether its
// signature library changed, whether it is shown, the failure it shows and
// its work after a signing. The panel's drawing and its worker come with
// the panel itself.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace quorvane::app::app {

struct App;

struct SignaturePanelState {
    bool shown = false;
    // The library of signatures or initials changed since the window last
    // noted it.
    std::uint8_t library_changed = 0;
    // The signature placement and its pending flags.
    bool placement_pending = false;
    bool signing_pending = false;
    // The title and cause of the last failure, shown by the panel.
    std::optional<std::string> failure_title{};
    std::optional<std::string> failure_cause{};
};

// Clears the placement and work state after a certified signing.
void reset_sign_panel_work(SignaturePanelState& panel);

} // namespace quorvane::app::app
