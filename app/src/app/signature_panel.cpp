#include "app/src/app/signature_panel.hpp"

namespace quorvane::app::app {

void reset_sign_panel_work(SignaturePanelState& panel) {
    panel.placement_pending = false;
    panel.signing_pending = false;
}

} // namespace quorvane::app::app
