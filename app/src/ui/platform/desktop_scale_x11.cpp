// Xlib's macros (None, Window, …) stay in this file: it is compiled alone.
#include "app/src/ui/platform/desktop_scale.hpp"

#include <SDL.h>
#include <SDL_syswm.h>

#include <cstdlib>
#include <string_view>

namespace quorvane::app::ui::platform {

float desktop_scale_of(SDL_Window* window) {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || std::string_view(driver) != "x11") {
        return 1.0f;
    }
    DesktopScaleSources sources;
    const auto read = [](const char* name) -> std::optional<std::string> {
        const char* value = std::getenv(name);
        return value ? std::optional<std::string>(value) : std::nullopt;
    };
    sources.gdk_scale = read("GDK_SCALE");
    sources.gdk_dpi_scale = read("GDK_DPI_SCALE");
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) == SDL_TRUE && info.subsystem == SDL_SYSWM_X11) {
        Display* display = info.info.x11.display;
        if (const char* resources = XResourceManagerString(display)) {
            sources.x_resources = std::string(resources);
        }
        const int screen = DefaultScreen(display);
        const int width_mm = DisplayWidthMM(display, screen);
        if (width_mm > 0) {
            sources.screen_dpi = static_cast<float>(DisplayWidth(display, screen)) * 25.4f /
                                 static_cast<float>(width_mm);
        }
    }
#else
    (void)window;
#endif
    return desktop_scale_from(sources);
}

} // namespace quorvane::app::ui::platform
