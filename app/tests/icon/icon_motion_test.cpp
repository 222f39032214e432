// The window icon and symbol compiled into the program, and the eased
// transitions of tool strips.
#include "app/src/icon/icon.hpp"
#include "app/src/motion/motion.hpp"
#include "app/src/ui/testing/harness.hpp"

#include <gtest/gtest.h>

namespace quorvane::app {
namespace {

TEST(WindowIcon, TheEmbeddedImagesDecodeToRgba) {
    const icon::RgbaImage image = icon::decode_window_icon();
    EXPECT_EQ(image.width, 256u);
    EXPECT_EQ(image.height, 256u);
    ASSERT_EQ(image.rgba.size(), 256u * 256u * 4u);
    EXPECT_EQ(image.rgba[3], 0) << "the rounded corner is transparent";
    const std::size_t centre = (128 * 256 + 128) * 4;
    EXPECT_EQ(image.rgba[centre + 3], 255);
    EXPECT_FALSE(icon::decode_png_rgba(std::vector<std::uint8_t>{0x89, 'P', 'N', 'G'}));
    EXPECT_FALSE(icon::decode_png_rgba({}));
}

TEST(WindowIcon, TheSymbolIsUploadedOncePerContext) {
    ui::testing::Harness h;
    ui::TextureHandle first;
    ui::TextureHandle second;
    h.run([&](ui::Context& ctx) { first = icon::embedded_window_icon(ctx); });
    h.run([&](ui::Context& ctx) { second = icon::embedded_window_icon(ctx); });
    EXPECT_EQ(first.width(), 128u);
    EXPECT_EQ(first.id(), second.id());
    EXPECT_EQ(h.textures().created(), 1u);
}

TEST(Motion, TransitionsEaseOutOverAFrameOf150Milliseconds) {
    ui::testing::Harness h;
    const ui::Id id = ui::Id::of("strip");
    std::uint64_t key = 1;
    float value = -1.0f;
    float again = -1.0f;
    const auto frame = [&](ui::Context& ctx) {
        value = motion::motion_progress(ctx, id, key);
        again = motion::motion_progress(ctx, id, key);
    };
    h.set_frame_time(0.075);
    h.run(frame);
    EXPECT_EQ(value, 1.0f) << "no transition on first display";
    EXPECT_FALSE(h.output().repaint_delay.has_value());
    key = 2;
    const std::vector<float> expected = {0.0f, 0.875f, 1.0f, 1.0f};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        h.run(frame);
        EXPECT_NEAR(value, expected[i], 1e-4) << i;
        EXPECT_EQ(value, again) << "same frame, same value";
        EXPECT_EQ(h.output().repaint_delay.has_value(), i < 2) << i;
    }
}

TEST(Motion, ReducedMotionJumpsAtOnceWithoutRepaints) {
    ui::testing::Harness h;
    h.set_frame_time(0.01);
    const ui::Id id = ui::Id::of("strip");
    std::uint64_t key = 1;
    float value = -1.0f;
    h.run([&](ui::Context& ctx) {
        motion::set_reduce_motion_flag(ctx, true);
        value = motion::motion_progress(ctx, id, key);
    });
    key = 2;
    h.run([&](ui::Context& ctx) { value = motion::motion_progress(ctx, id, key); });
    EXPECT_EQ(value, 1.0f);
    EXPECT_FALSE(h.output().repaint_delay.has_value());
    bool marked = false;
    bool second = true;
    h.run([&](ui::Context& ctx) {
        motion::mark_interface_flag(ctx);
        marked = motion::take_interface_flag(ctx);
        second = motion::take_interface_flag(ctx);
    });
    EXPECT_TRUE(marked);
    EXPECT_FALSE(second);
}

} // namespace
} // namespace quorvane::app
