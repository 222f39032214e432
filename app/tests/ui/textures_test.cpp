// Textures: upload options, sharing, freeing when the last handle goes
// (counted through the back-end), size limits.
#include "app/src/ui/testing/harness.hpp"

#include <gtest/gtest.h>

#include <thread>

namespace {

namespace ui = quorvane::app::ui;

ui::ColorImage image(std::uint32_t w, std::uint32_t h) {
    return {w, h, std::vector<std::uint8_t>(static_cast<std::size_t>(w) * h * 4, 255)};
}

TEST(Textures, UploadedWithLinearFilteringAndClampedEdges) {
    ui::testing::Harness h;
    auto t = h.ctx().load_texture("page-0-800", image(8, 4));
    ASSERT_TRUE(t.has_value());
    EXPECT_EQ(h.live_textures(), 1u);
    EXPECT_EQ(t->size_vec2(), (ui::Vec2{8, 4}));
    EXPECT_EQ(t->name(), "page-0-800");
    const ui::TextureOptions& o = h.textures().last_options;
    EXPECT_EQ(o.magnification, ui::TextureOptions::Filter::Linear);
    EXPECT_EQ(o.minification, ui::TextureOptions::Filter::Linear);
    EXPECT_EQ(o.wrap, ui::TextureOptions::Wrap::Clamp);
    EXPECT_FALSE(o.mipmaps);
}

TEST(Textures, FreedWhenTheLastHandleGoes) {
    ui::testing::Harness h;
    const auto frame = [](ui::Context&) {};
    std::optional<ui::TextureHandle> first = *h.ctx().load_texture("a", image(2, 2));
    std::optional<ui::TextureHandle> copy = first;
    EXPECT_EQ(first->use_count(), 2);
    first.reset();
    h.run(frame);
    EXPECT_EQ(h.live_textures(), 1u); // the copy keeps it
    copy.reset();
    EXPECT_EQ(h.live_textures(), 1u); // freed on the interface thread, at the next frame
    h.run(frame);
    EXPECT_EQ(h.live_textures(), 0u);
    EXPECT_EQ(h.textures().destroyed(), 1u);
}

TEST(Textures, AHandleDroppedOnAnotherThreadIsFreedByTheInterfaceThread) {
    ui::testing::Harness h;
    ui::TextureHandle t = *h.ctx().load_texture("b", image(2, 2));
    std::thread worker([t = std::move(t)]() mutable { t = ui::TextureHandle{}; });
    worker.join();
    h.run([](ui::Context&) {});
    EXPECT_EQ(h.live_textures(), 0u);
}

TEST(Textures, RefusedImages) {
    struct Case {
        std::string_view name;
        ui::ColorImage image;
        ui::TextureError error;
    };
    ui::ColorImage short_buffer = image(4, 4);
    short_buffer.rgba.pop_back();
    const Case cases[] = {
        {"empty", image(0, 4), ui::TextureError::EmptyImage},
        {"wrong_size", short_buffer, ui::TextureError::WrongSize},
        {"too_wide", image(4097, 1), ui::TextureError::TooLarge},
        {"too_tall", image(1, 4097), ui::TextureError::TooLarge},
    };
    ui::testing::Harness h; // its back-end's largest side is 4096
    EXPECT_EQ(h.ctx().max_texture_side(), 4096u);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name));
        const auto t = h.ctx().load_texture("x", c.image);
        ASSERT_FALSE(t.has_value());
        EXPECT_EQ(t.error(), c.error);
    }
    EXPECT_TRUE(h.ctx().load_texture("edge", image(4096, 1)).has_value());
    EXPECT_EQ(h.textures().created(), 1u);
}

TEST(Textures, DrawnImagesUseTheirTexture) {
    ui::testing::Harness h;
    const ui::TextureHandle t = *h.ctx().load_texture("c", image(2, 2));
    h.run([&](ui::Context& ctx) {
        ctx.layer_painter(ui::LayerId::background()).image(t.id(), {{0, 0}, {20, 10}});
    });
    const auto vertices = h.drawn_vertices();
    ASSERT_EQ(vertices.size(), 4u);
    EXPECT_EQ(vertices[0].uv, (ui::Vec2{0, 0}));
    EXPECT_EQ(vertices[2].uv, (ui::Vec2{1, 1}));
}

} // namespace
