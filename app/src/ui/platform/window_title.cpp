#include "app/src/ui/platform/window_title.hpp"

#include <SDL.h>
#include <SDL_syswm.h>

#include <string>

namespace quorvane::app::ui::platform {

namespace {

#if defined(SDL_VIDEO_DRIVER_X11)
void set_utf8_property(
    Display* display, Window window, const char* name, Atom utf8, const std::string& text) {
    const Atom property = XInternAtom(display, name, False);
    XChangeProperty(
        display,
        window,
        property,
        utf8,
        8,
        PropModeReplace,
        reinterpret_cast<const unsigned char*>(text.data()),
        static_cast<int>(text.size()));
}
#endif

} // namespace

void set_window_title(SDL_Window* window, std::string_view title) {
    const std::string text(title);
    SDL_SetWindowTitle(window, text.c_str());
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) {
        return;
    }
    Display* display = info.info.x11.display;
    const Window xwindow = info.info.x11.window;
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    set_utf8_property(display, xwindow, "_NET_WM_NAME", utf8, text);
    set_utf8_property(display, xwindow, "_NET_WM_ICON_NAME", utf8, text);
    set_utf8_property(display, xwindow, "WM_NAME", utf8, text);
    set_utf8_property(display, xwindow, "WM_ICON_NAME", utf8, text);
    XFlush(display);
#endif
}

} // namespace quorvane::app::ui::platform
