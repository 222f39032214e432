// The pool of texture storage kept for reuse: which kept texture an upload
// gets back, and which textures go when the pool is over its budget.
#include "app/src/ui/gfx/texture_pool.hpp"

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

namespace {

namespace ui = quorvane::app::ui;
namespace gfx = quorvane::app::ui::gfx;

ui::TextureOptions nearest() {
    ui::TextureOptions options;
    options.magnification = ui::TextureOptions::Filter::Nearest;
    return options;
}

gfx::PooledTexture texture(std::uint64_t id, std::uint32_t w, std::uint32_t h, ui::TextureOptions options = {}) {
    return {ui::TextureId{id}, w, h, options};
}

std::vector<std::uint64_t> ids(const std::vector<ui::TextureId>& list) {
    std::vector<std::uint64_t> out;
    for (const ui::TextureId id : list) {
        out.push_back(id.value);
    }
    return out;
}

TEST(TexturePool, AnUploadGetsBackOnlyStorageOfItsSizeAndOptions) {
    struct Case {
        std::string_view name;
        std::uint32_t width;
        std::uint32_t height;
        ui::TextureOptions options;
        std::optional<std::uint64_t> taken;
    };
    const Case cases[] = {
        {"same_size_and_options", 512, 512, {}, 3},
        {"other_width", 511, 512, {}, std::nullopt},
        {"other_height", 512, 300, {}, std::nullopt},
        {"other_filter", 512, 512, nearest(), 4},
        {"size_of_the_nearest_one_with_linear_filtering", 256, 256, {}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gfx::TexturePool pool;
        EXPECT_TRUE(keep_pooled_texture(pool, texture(2, 512, 512)).empty());
        EXPECT_TRUE(keep_pooled_texture(pool, texture(3, 512, 512)).empty());
        EXPECT_TRUE(keep_pooled_texture(pool, texture(4, 512, 512, nearest())).empty());
        EXPECT_TRUE(keep_pooled_texture(pool, texture(5, 256, 256, nearest())).empty());
        const std::uint64_t before = pool.bytes;
        const std::optional<ui::TextureId> taken = take_pooled_texture(pool, c.width, c.height, c.options);
        ASSERT_EQ(taken.has_value(), c.taken.has_value());
        if (taken) {
            EXPECT_EQ(taken->value, *c.taken) << "the most recently kept of its kind";
            EXPECT_EQ(pool.bytes, before - std::uint64_t{c.width} * c.height * 4);
            EXPECT_EQ(pool.kept.size(), 3u);
        } else {
            EXPECT_EQ(pool.bytes, before);
        }
    }
}

TEST(TexturePool, TakenStorageIsNotHandedOutTwice) {
    gfx::TexturePool pool;
    EXPECT_TRUE(keep_pooled_texture(pool, texture(7, 64, 64)).empty());
    EXPECT_EQ(take_pooled_texture(pool, 64, 64, {}), std::optional(ui::TextureId{7}));
    EXPECT_EQ(take_pooled_texture(pool, 64, 64, {}), std::nullopt);
    EXPECT_EQ(pool.bytes, 0u);
}

TEST(TexturePool, OverTheBudgetTheOldestGo) {
    gfx::TexturePool pool;
    pool.budget = 3 * 100 * 100 * 4;
    EXPECT_TRUE(keep_pooled_texture(pool, texture(1, 100, 100)).empty());
    EXPECT_TRUE(keep_pooled_texture(pool, texture(2, 100, 100)).empty());
    EXPECT_TRUE(keep_pooled_texture(pool, texture(3, 100, 100)).empty());
    EXPECT_EQ(pool.bytes, pool.budget) << "exactly at the budget nothing goes";
    EXPECT_EQ(ids(keep_pooled_texture(pool, texture(4, 100, 200))), (std::vector<std::uint64_t>{1, 2}));
    EXPECT_EQ(pool.bytes, pool.budget);
    EXPECT_EQ(ids(keep_pooled_texture(pool, texture(5, 200, 200))), (std::vector<std::uint64_t>{5}))
        << "storage larger than the whole budget is not kept";
    EXPECT_EQ(pool.kept.size(), 2u);
    EXPECT_EQ(take_pooled_texture(pool, 100, 100, {}), std::optional(ui::TextureId{3}));
}

} // namespace
