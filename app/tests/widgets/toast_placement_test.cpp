// Where the toast stack goes: centred on the window, moved onto the
// document view when panels would put it over them, lifted above small
// floating controls.
#include "app/src/widgets/toast/toast_placement.hpp"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <vector>

namespace quorvane::app::widgets {
namespace {

ui::Rect rect(float x0, float y0, float x1, float y1) {
    return ui::Rect{{x0, y0}, {x1, y1}};
}

TEST(PlaceToastStack, CentredOnTheWindowUnlessTheDocumentViewIsTooNarrow) {
    struct Case {
        std::string_view name;
        ui::Rect content;
        float natural;
        std::optional<ToastBand> band;
        ToastPlacement expected;
    };
    const ui::Rect wide = rect(0, 0, 1200, 800);
    const std::vector<Case> cases = {
        {"no document view", wide, 560.0f, std::nullopt, {600.0f, 560.0f, false}},
        {"the centred stack fits the view", wide, 560.0f, ToastBand{200.0f, 1200.0f}, {600.0f, 560.0f, false}},
        {"a narrow natural width fits", wide, 200.0f, ToastBand{300.0f, 900.0f}, {600.0f, 560.0f, false}},
        {"onto the view, less 32", wide, 560.0f, ToastBand{300.0f, 800.0f}, {550.0f, 468.0f, true}},
        {"a view under 272 leaves 8", wide, 560.0f, ToastBand{500.0f, 700.0f}, {600.0f, 192.0f, true}},
        {"never under 100", wide, 560.0f, ToastBand{550.0f, 600.0f}, {575.0f, 100.0f, true}},
        {"kept 16 inside the window", rect(0, 0, 600, 800), 560.0f, ToastBand{0.0f, 150.0f}, {87.0f, 142.0f, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ToastPlacement p = place_toast_stack(c.content, c.natural, c.band);
        EXPECT_FLOAT_EQ(p.center_x, c.expected.center_x);
        EXPECT_FLOAT_EQ(p.width, c.expected.width);
        EXPECT_EQ(p.on_band, c.expected.on_band);
    }
}

TEST(ToastStackLift, RisesAboveSmallControlsItWouldCover) {
    const ui::Rect window = rect(0, 0, 800, 600); // stack bottom at 552
    struct Case {
        std::string_view name;
        std::vector<ui::Rect> obstacles;
        float lift;
    };
    const std::vector<Case> cases = {
        {"nothing in the way", {}, 0.0f},
        {"a floating bar at the bottom centre", {rect(350, 540, 450, 580)}, 20.0f},
        {"a control beside the stack", {rect(600, 540, 700, 580)}, 0.0f},
        {"touching edges count", {rect(500, 552, 560, 590)}, 8.0f},
        {"two controls one above the other", {rect(350, 540, 450, 580), rect(380, 500, 420, 530)}, 60.0f},
        {"a rise above half the window stays down", {rect(300, 100, 500, 580)}, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FLOAT_EQ(toast_stack_lift(window, 400.0f, 100.0f, 22.0f, c.obstacles), c.lift);
    }
}

TEST(ToastSignature, DependsOnTheIdsAndTheirOrder) {
    const std::array<std::uint64_t, 3> a{1, 2, 3};
    const std::array<std::uint64_t, 3> b{1, 2, 3};
    const std::array<std::uint64_t, 3> c{3, 2, 1};
    EXPECT_EQ(toast_signature(a), toast_signature(b));
    EXPECT_NE(toast_signature(a), toast_signature(c));
    EXPECT_NE(toast_signature(std::span<const std::uint64_t>(a).first(2)), toast_signature(a));
}

} // namespace
} // namespace quorvane::app::widgets
