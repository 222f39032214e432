// The window's handle as other programs take it ("x11:<id in hex>"), for
// dialogs that the desktop shows over the window. Kept apart because the X11
// headers it needs define names (None, Status...) that clash with ours.
#pragma once

#include <string>

struct SDL_Window;

namespace quorvane::app::ui::platform {

[[nodiscard]] std::string native_handle_of(SDL_Window* window);

} // namespace quorvane::app::ui::platform
