#include "app/src/widgets/theme_colors.hpp"

#include "app/src/ui/context.hpp"

#include <algorithm>
#include <cmath>

namespace quorvane::app::widgets {

bool dark_theme(const ui::Context& ctx) {
    return ctx.theme() == ui::Theme::Dark;
}

ui::Color32 pick(const ui::Context& ctx, ThemedColor color) {
    return pick(dark_theme(ctx), color);
}

ui::Color32 mix_colors(float a, ui::Color32 p, float b, ui::Color32 q) {
    const auto channel = [&](std::uint8_t x, std::uint8_t y) {
        const float v = std::round(a * static_cast<float>(x) + b * static_cast<float>(y));
        return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 255.0f));
    };
    return ui::Color32::rgb(channel(p.r, q.r), channel(p.g, q.g), channel(p.b, q.b));
}

} // namespace quorvane::app::widgets
