// Animated values: linear over their time, a repaint asked while moving.
#include "app/src/ui/testing/harness.hpp"

#include <gtest/gtest.h>

namespace {

namespace ui = quorvane::app::ui;

TEST(Animation, ValuesMoveLinearlyAndAskForRepaintsWhileMoving) {
    ui::testing::Harness h;
    h.set_frame_time(0.05);
    const ui::Id id = ui::Id::of("slide");
    float target = 0.0f;
    float value = -1.0f;
    const auto frame = [&](ui::Context& ctx) { value = ctx.animate_value(id, target, 0.2f); };
    h.run(frame);
    EXPECT_EQ(value, 0.0f); // a new animation starts at its target
    EXPECT_FALSE(h.output().repaint_delay.has_value());
    target = 100.0f;
    const std::vector<float> expected = {0.0f, 25.0f, 50.0f, 75.0f, 100.0f, 100.0f};
    std::vector<float> seen;
    std::vector<bool> repaints;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        h.run(frame);
        seen.push_back(value);
        repaints.push_back(h.output().repaint_delay.has_value());
    }
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(seen[i], expected[i], 1e-3) << i;
    }
    EXPECT_EQ(repaints, (std::vector<bool>{true, true, true, true, false, false}));
}

TEST(Animation, BooleansUseTheStylesAnimationTime) {
    ui::testing::Harness h;
    h.set_frame_time(0.0);
    h.ctx().style_mut().animation_time = 0.15f;
    const ui::Id id = ui::Id::of("open");
    bool open = false;
    float t = -1.0f;
    const auto frame = [&](ui::Context& ctx) { t = ctx.animate_bool(id, open); };
    h.run(frame);
    EXPECT_EQ(t, 0.0f);
    open = true;
    h.run(frame);
    h.advance_time(0.075);
    h.run(frame);
    EXPECT_NEAR(t, 0.5f, 1e-3);
    h.advance_time(0.1);
    h.run(frame);
    EXPECT_EQ(t, 1.0f);
    open = false;
    h.run(frame);
    h.advance_time(0.03);
    h.run(frame);
    EXPECT_NEAR(t, 0.8f, 1e-3);
}

} // namespace
