#include "app/src/ui/platform/desktop_scale.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace quorvane::app::ui::platform {

namespace {

std::optional<float> positive_number(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
        text.remove_prefix(1);
    }
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) {
        text.remove_suffix(1);
    }
    float value = 0.0f;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() ||
        !(value > 0.0f) || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

} // namespace

std::optional<float> xft_dpi(std::string_view resources) {
    while (!resources.empty()) {
        const auto end = resources.find('\n');
        const std::string_view line = resources.substr(0, end);
        resources = end == std::string_view::npos ? std::string_view{} : resources.substr(end + 1);
        if (line.starts_with("Xft.dpi:")) {
            return positive_number(line.substr(8));
        }
    }
    return std::nullopt;
}

float desktop_scale_from(const DesktopScaleSources& sources) {
    float scale = 1.0f;
    if (const auto gdk = sources.gdk_scale ? positive_number(*sources.gdk_scale) : std::nullopt) {
        scale = *gdk;
        if (const auto dpi_scale =
                sources.gdk_dpi_scale ? positive_number(*sources.gdk_dpi_scale) : std::nullopt) {
            scale *= *dpi_scale;
        }
    } else if (
        const auto xft = sources.x_resources ? xft_dpi(*sources.x_resources) : std::nullopt) {
        scale = *xft / 96.0f;
    } else if (sources.screen_dpi && *sources.screen_dpi > 0.0f) {
        scale = *sources.screen_dpi / 96.0f;
    }
    scale = std::round(scale * 4.0f) / 4.0f;
    return std::clamp(scale, 1.0f, 4.0f);
}

} // namespace quorvane::app::ui::platform
