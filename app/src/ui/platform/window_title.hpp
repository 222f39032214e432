// The window title as desktops read it. SDL2 converts the title to the
// current C locale for WM_NAME and gives up on the whole title (no
// _NET_WM_NAME either) when one character does not fit, so on X11 a title
// such as "source2e.pdf — Quorvane" or a file name with accents showed as
// mojibake. Here the title is written as UTF-8: _NET_WM_NAME and
// _NET_WM_ICON_NAME (type UTF8_STRING, which EWMH window managers prefer) and
// WM_NAME / WM_ICON_NAME in the same bytes for the older ones that read only
// those.
#pragma once

#include <string_view>

struct SDL_Window;

namespace quorvane::app::ui::platform {

// Sets the title of `window`: SDL's own call, then, on X11, the UTF-8
// properties above. On other systems SDL's call alone (Wayland's titles are
// UTF-8 already).
void set_window_title(SDL_Window* window, std::string_view title);

} // namespace quorvane::app::ui::platform
