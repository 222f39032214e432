// Ten thousand passes of a full screen keep memory flat: every container of
// the context holds as much after 10,000 passes as after 1,000, the pointer
// and the screen's state (which repeat every 1,000 frames) being the same at
// both points.
#include "app/src/ui/testing/harness.hpp"
#include "app/src/ui/testing/sample_screen.hpp"

#include <gtest/gtest.h>

namespace {

namespace ui = quorvane::app::ui;

TEST(LongRun, TenThousandPassesKeepEveryContainerFlat) {
    ui::testing::Harness h({1280.0f, 800.0f});
    ui::testing::SampleScreen screen;
    const auto frame = [&](ui::Context& ctx) { screen.draw(ctx); };
    // The pointer wanders over the screen with a period of 1,000 frames.
    const auto step = [&](int i) {
        screen.frame = static_cast<std::uint64_t>(i % 1000);
        h.pointer_move(
            {static_cast<float>(10 + (i * 37) % 1000), static_cast<float>(10 + (i * 53) % 600)});
        if (i % 50 == 0) {
            h.wheel({0.0f, i % 100 == 0 ? -40.0f : 40.0f});
        }
        h.run(frame);
    };
    int i = 0;
    for (; i < 1000; ++i) {
        step(i);
    }
    const ui::ContextStats early = h.ctx().stats();
    const std::size_t early_vertices = h.output().draw.vertex_count;
    for (; i < 10000; ++i) {
        step(i);
    }
    const ui::ContextStats late = h.ctx().stats();
    EXPECT_EQ(late.temp_memory, early.temp_memory);
    EXPECT_EQ(late.persisted_memory, early.persisted_memory);
    EXPECT_EQ(late.layers, early.layers);
    EXPECT_EQ(late.widgets, early.widgets);
    EXPECT_EQ(late.galley_cache, early.galley_cache);
    // What is drawn may differ a little (a scroll offset moved by the
    // wheel shows one row more or less); it does not pile up.
    EXPECT_LE(late.shapes, early.shapes + early.shapes / 20);
    EXPECT_EQ(late.interaction_records, early.interaction_records);
    EXPECT_EQ(late.animations, early.animations);
    EXPECT_EQ(late.baked_fonts, early.baked_fonts);
    EXPECT_LE(h.output().draw.vertex_count, early_vertices + early_vertices / 20);
    EXPECT_EQ(h.live_textures(), 0u);
    EXPECT_GT(early.widgets, 100u); // the screen is a full one
}

} // namespace
