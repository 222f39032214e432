#include "app/src/ui/platform/desktop_scale.hpp"

#include <gtest/gtest.h>

namespace quorvane::app::ui::platform {
namespace {

TEST(DesktopScale, TheFirstSourceThatIsSetDecides) {
    struct Case {
        const char* name;
        DesktopScaleSources sources;
        float expected;
    };
    const Case cases[] = {
        {"nothing", {}, 1.0f},
        {"gdk_scale", {.gdk_scale = "2"}, 2.0f},
        {"gdk_with_dpi_scale", {.gdk_scale = "2", .gdk_dpi_scale = "0.75"}, 1.5f},
        {"gdk_wins_over_xft", {.gdk_scale = "1", .x_resources = "Xft.dpi:\t192\n"}, 1.0f},
        {"bad_gdk_falls_through", {.gdk_scale = "two", .x_resources = "Xft.dpi: 144"}, 1.5f},
        {"xft_quarters", {.x_resources = "Xft.antialias:\t1\nXft.dpi:\t120\n"}, 1.25f},
        {"xft_wins_over_screen", {.x_resources = "Xft.dpi:\t96\n", .screen_dpi = 192.0f}, 1.0f},
        {"screen_hidpi", {.screen_dpi = 192.0f}, 2.0f},
        {"screen_ordinary", {.screen_dpi = 100.0f}, 1.0f},
        {"never_below_one", {.gdk_scale = "0.5"}, 1.0f},
        {"never_above_four", {.x_resources = "Xft.dpi: 960"}, 4.0f},
        {"rounded_to_quarters", {.screen_dpi = 163.0f}, 1.75f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(desktop_scale_from(c.sources), c.expected);
    }
    EXPECT_FALSE(xft_dpi("Xft.dpiX: 3\nXft.hinting: 1\n"));
    EXPECT_FALSE(xft_dpi("Xft.dpi: -4\n"));
}

} // namespace
} // namespace quorvane::app::ui::platform
