// The desktop's scale on X11, where windows are sized in pixels: GDK_SCALE
// (times GDK_DPI_SCALE) when set, else the Xft.dpi resource over 96, else the
// screen's own DPI over 96; rounded to quarters, from 1 to 4. Wayland and
// other systems scale windows themselves and report it in the drawable size.
#pragma once

#include <optional>
#include <string>
#include <string_view>

struct SDL_Window;

namespace quorvane::app::ui::platform {

struct DesktopScaleSources {
    std::optional<std::string> gdk_scale{};
    std::optional<std::string> gdk_dpi_scale{};
    std::optional<std::string> x_resources{}; // the RESOURCE_MANAGER text
    std::optional<float> screen_dpi{};
};

// "Xft.dpi:\t144" among the resource lines.
std::optional<float> xft_dpi(std::string_view resources);

float desktop_scale_from(const DesktopScaleSources& sources);

// The scale of the desktop `window` is on: 1 unless SDL drives it on X11.
float desktop_scale_of(SDL_Window* window);

} // namespace quorvane::app::ui::platform
