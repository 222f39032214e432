#include "app/src/ui/platform/native_handle.hpp"

#include <SDL.h>
#include <SDL_syswm.h>
#include <fmt/format.h>

namespace quorvane::app::ui::platform {

std::string native_handle_of(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE) {
        return {};
    }
#if defined(SDL_VIDEO_DRIVER_X11)
    if (info.subsystem == SDL_SYSWM_X11) {
        return fmt::format("x11:{:x}", static_cast<unsigned long>(info.info.x11.window));
    }
#endif
    if (info.subsystem == SDL_SYSWM_WAYLAND) {
        return "wayland";
    }
    return {};
}

} // namespace quorvane::app::ui::platform
