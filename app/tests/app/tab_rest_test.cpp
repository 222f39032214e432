#include "app/src/app/tabs/tab_rest.hpp"

#include <gtest/gtest.h>

namespace quorvane::app::app::tabs {
namespace {

using textures::TextureKey;

constexpr std::uint64_t mib = std::uint64_t{1} << 20;

void add(textures::TextureCache& cache, TextureKey key, std::uint64_t bytes, std::uint64_t used,
         bool stale = false) {
    cache.textures[key] = textures::TextureEntry{.byte_size = bytes, .last_used = used, .stale = stale};
    cache.byte_count += bytes;
}

TEST(RestingTextures, TilesAndOldImagesGoFirst) {
    textures::TextureCache cache;
    cache.frame = 10;
    add(cache, TextureKey::whole_page(0, 800), 2 * mib, 9);
    add(cache, TextureKey::whole_page(1, 800), 2 * mib, 8); // older than the last two frames
    add(cache, TextureKey::tile(0, 4000, 1, 1), 1 * mib, 10);
    trim_resting_textures(cache, std::nullopt);
    EXPECT_EQ(cache.textures.size(), 1u);
    EXPECT_TRUE(cache.textures.contains(TextureKey::whole_page(0, 800)));
    EXPECT_EQ(cache.byte_count, 2 * mib);
}

TEST(RestingTextures, LargestFirstDownToTheBudgetKeepingTheCurrentPage) {
    textures::TextureCache cache;
    cache.frame = 5;
    add(cache, TextureKey::whole_page(0, 1600), 12 * mib, 5);
    add(cache, TextureKey::whole_page(1, 1200), 10 * mib, 5);
    add(cache, TextureKey::whole_page(2, 1000), 8 * mib, 5);
    add(cache, TextureKey::whole_page(3, 800), 6 * mib, 4);
    add(cache, TextureKey::whole_page(3, 600), 4 * mib, 4, true); // stale
    ASSERT_EQ(cache.byte_count, 40 * mib);
    trim_resting_textures(cache, 0);
    // The current page's image stays although it is the largest.
    EXPECT_TRUE(cache.textures.contains(TextureKey::whole_page(0, 1600)));
    EXPECT_FALSE(cache.textures.contains(TextureKey::whole_page(1, 1200)));
    EXPECT_TRUE(cache.textures.contains(TextureKey::whole_page(2, 1000)));
    EXPECT_EQ(cache.byte_count, 30 * mib);
}

TEST(RestingTextures, TheKeptImageGoesWhenItAloneIsTooLarge) {
    textures::TextureCache cache;
    cache.frame = 1;
    add(cache, TextureKey::whole_page(0, 4000), 40 * mib, 1);
    add(cache, TextureKey::whole_page(0, 2000), 10 * mib, 1);
    trim_resting_textures(cache, 0);
    EXPECT_TRUE(cache.textures.empty());
    EXPECT_EQ(cache.byte_count, 0u);
}

TEST(RestingTextures, AStaleImageIsNotTheOneKept) {
    textures::TextureCache cache;
    cache.frame = 1;
    add(cache, TextureKey::whole_page(0, 3000), 20 * mib, 1, true);
    add(cache, TextureKey::whole_page(0, 1000), 15 * mib, 1);
    trim_resting_textures(cache, 0);
    EXPECT_FALSE(cache.textures.contains(TextureKey::whole_page(0, 3000)));
    EXPECT_TRUE(cache.textures.contains(TextureKey::whole_page(0, 1000)));
}

} // namespace
} // namespace quorvane::app::app::tabs
