#include "app/src/textures/texture_cache.hpp"

#include "app/src/document_actions/changed_pages.hpp"

#include "app/src/ui/context.hpp"
#include "app/src/ui/testing/harness.hpp"
#include "app/tests/support/page_documents.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <map>

namespace quorvane::app::textures {
namespace {

using namespace std::chrono_literals;
using State = TextureLookup::State;

constexpr float three_quarters = 4.0f / 3.0f; // height over width of the test pages

class TextureCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        document_ = quorvane::testing::open_pages_pdf(4);
        ASSERT_NE(document_, nullptr);
        cache_.renderer = synthetic_.renderer();
    }

    // One frame: `body`, then the cache's end of frame; then waits until the
    // render thread has posted what the frame asked for.
    template <class F>
    void frame(F&& body) {
        harness_.run([&](ui::Context& ctx) {
            body(ctx);
            texture_cache_end_frame(cache_);
        });
        if (cache_.worker) {
            ASSERT_TRUE(render_worker::wait_render_worker_idle(cache_.worker->shared(), 10s));
        }
    }

    TextureLookup page(ui::Context& ctx, std::uint64_t index, float width) {
        return page_texture_for_width(
            cache_, ctx, *document_, index, priority_shown, width, three_quarters);
    }

    std::vector<std::uint32_t> pending_widths() const {
        std::vector<std::uint32_t> widths;
        for (const auto& r : cache_.pending) {
            widths.push_back(r.key.width);
        }
        return widths;
    }

    ui::testing::Harness harness_{{800.0f, 600.0f}, 1.0f};
    std::unique_ptr<core::document::OpenDocument> document_;
    quorvane::testing::SyntheticRenderer synthetic_;
    TextureCache cache_;
};

TEST(TextureWidths, ConversionsFollowTheirRules) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        float width;
        std::uint32_t whole;
        std::uint32_t bucket;
    };
    const Case cases[] = {
        {nan, 1, 64},
        {inf, 1, std::numeric_limits<std::uint32_t>::max()},
        {-5.0f, 1, 64},
        {0.4f, 1, 64},
        {2.5f, 3, 64},
        {64.0f, 64, 64},
        {64.2f, 64, 128},
        {300.4f, 300, 320},
        {1e12f, std::numeric_limits<std::uint32_t>::max(), std::numeric_limits<std::uint32_t>::max()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        EXPECT_EQ(whole_width(c.width), c.whole);
        EXPECT_EQ(bucket_width(c.width), c.bucket);
    }
    EXPECT_EQ(texture_width_limit(4096, 2.0f), 2047u);
    EXPECT_EQ(texture_width_limit(4096, 0.0f), std::numeric_limits<std::uint32_t>::max());
    EXPECT_EQ(texture_width_limit(1, 1.0f), 1u);
}

TEST_F(TextureCacheTest, AFirstRequestIsRenderedAtTheExactWidthAndUploaded) {
    frame([&](ui::Context& ctx) {
        const TextureLookup lookup = page(ctx, 0, 300.4f);
        EXPECT_EQ(lookup.state, State::Missing);
        EXPECT_FALSE(lookup.entry.has_value());
        EXPECT_EQ(pending_widths(), std::vector<std::uint32_t>{300});
    });
    frame([&](ui::Context& ctx) {
        const TextureLookup lookup = page(ctx, 0, 300.4f);
        ASSERT_EQ(lookup.state, State::Ready);
        EXPECT_EQ(lookup.entry->texture.width(), 300u);
        EXPECT_EQ(lookup.entry->texture.height(), 400u);
        EXPECT_EQ(lookup.entry->texture.name(), "page-0-300");
        EXPECT_TRUE(cache_.pending.empty());
    });
    EXPECT_EQ(cache_.byte_count, 300u * 400u * 4u);
    EXPECT_EQ(harness_.textures().created(), 1u);
    EXPECT_EQ(harness_.textures().last_options, ui::TextureOptions{});
    EXPECT_EQ(synthetic_.calls->load(), 1);
}

TEST_F(TextureCacheTest, ZoomingUsesBucketWidthsUntilTheWidthSettles) {
    frame([&](ui::Context& ctx) { page(ctx, 0, 300.0f); });
    frame([&](ui::Context& ctx) { ASSERT_EQ(page(ctx, 0, 300.0f).state, State::Ready); });
    // The width changes: the 300 image stands in while a 64-pixel bucket is made.
    frame([&](ui::Context& ctx) {
        const TextureLookup lookup = page(ctx, 0, 333.0f);
        EXPECT_EQ(lookup.state, State::Missing);
        ASSERT_TRUE(lookup.entry.has_value());
        EXPECT_EQ(lookup.entry->texture.width(), 300u);
        EXPECT_EQ(pending_widths(), std::vector<std::uint32_t>{384});
        EXPECT_EQ(cache_.current.settling, std::vector<std::uint64_t>{0});
    });
    // Asked again in consecutive frames for 40 ms: the exact width is rendered.
    std::vector<std::uint32_t> asked;
    for (int i = 0; i < 4; ++i) {
        frame([&](ui::Context& ctx) {
            page(ctx, 0, 333.0f);
            for (auto w : pending_widths()) {
                asked.push_back(w);
            }
        });
    }
    // The bucket image serves until then; the exact width is asked once settled.
    EXPECT_EQ(asked, std::vector<std::uint32_t>{333});
    frame([&](ui::Context& ctx) {
        const TextureLookup lookup = page(ctx, 0, 333.0f);
        ASSERT_EQ(lookup.state, State::Ready);
        EXPECT_EQ(lookup.entry->texture.width(), 333u);
    });
}

TEST_F(TextureCacheTest, IdenticalRequestsInAFrameMakeOneRequest) {
    frame([&](ui::Context& ctx) {
        page(ctx, 2, 200.0f);
        page(ctx, 2, 200.0f);
        EXPECT_EQ(cache_.pending.size(), 1u);
        EXPECT_EQ(cache_.current.requested, (std::vector<std::uint64_t>{2, 2}));
    });
    EXPECT_EQ(synthetic_.calls->load(), 1);
}

TEST_F(TextureCacheTest, AFailedRenderIsRememberedAndNotAskedAgain) {
    auto calls = std::make_shared<std::atomic<int>>(0);
    cache_.renderer = [calls](const render_worker::RenderHandles&, const render_worker::BatchRender&)
        -> render_worker::BatchOutcome {
        ++*calls;
        return core::error::CoreError{core::error::PageOutOfRange{9, 4}};
    };
    frame([&](ui::Context& ctx) { EXPECT_EQ(page(ctx, 1, 200.0f).state, State::Missing); });
    for (int i = 0; i < 3; ++i) {
        frame([&](ui::Context& ctx) {
            EXPECT_EQ(page(ctx, 1, 200.0f).state, State::Failed);
            EXPECT_TRUE(cache_.pending.empty());
        });
    }
    EXPECT_EQ(calls->load(), 1);
    ASSERT_TRUE(texture_cache_failed(cache_, TextureKey::whole_page(1, 200)));
    EXPECT_FALSE(cache_.failures.begin()->second.empty());
    EXPECT_EQ(cache_.previous.failed, std::vector<std::uint64_t>{1});
    // A change of the page lets it be rendered again.
    texture_cache_invalidate_pages(cache_, {1});
    EXPECT_FALSE(texture_cache_failed(cache_, TextureKey::whole_page(1, 200)));
}

TEST_F(TextureCacheTest, EvictionSparesTheCurrentFrameAndGoesOldestFirst) {
    const std::uint64_t one = 300u * 400u * 4u;
    cache_.byte_budget = 2 * one;
    frame([&](ui::Context& ctx) {
        for (std::uint64_t p = 0; p < 3; ++p) {
            page(ctx, p, 300.0f);
        }
    });
    // All three arrive and are used in the same frame: over the budget, kept.
    frame([&](ui::Context& ctx) {
        for (std::uint64_t p = 0; p < 3; ++p) {
            EXPECT_EQ(page(ctx, p, 300.0f).state, State::Ready);
        }
    });
    EXPECT_EQ(cache_.textures.size(), 3u);
    EXPECT_EQ(cache_.byte_count, 3 * one);
    // Only page 0 is used: one of the others goes, down to the budget.
    frame([&](ui::Context& ctx) { EXPECT_EQ(page(ctx, 0, 300.0f).state, State::Ready); });
    EXPECT_EQ(cache_.textures.size(), 2u);
    EXPECT_TRUE(cache_.textures.contains(TextureKey::whole_page(0, 300)));
    EXPECT_EQ(cache_.byte_count, 2 * one);
    // Unused for more than 120 frames: everything goes.
    for (int i = 0; i < 122; ++i) {
        frame([](ui::Context&) {});
    }
    EXPECT_TRUE(cache_.textures.empty());
    EXPECT_EQ(cache_.byte_count, 0u);
    EXPECT_TRUE(cache_.settle_records.empty());
}

TEST_F(TextureCacheTest, NarrowPagesNeverProduceTiles) {
    frame([&](ui::Context& ctx) {
        const auto tiles = request_page_tiles(
            cache_, ctx, *document_, 0, ui::Rect::from_min_size({0, 0}, {2000, 2666}), ctx.screen_rect());
        EXPECT_TRUE(tiles.empty());
        EXPECT_TRUE(cache_.pending.empty());
    });
}

TEST_F(TextureCacheTest, WidePagesAreDrawnFromTheirVisibleTiles) {
    const ui::Rect page_rect = ui::Rect::from_min_size({0, 0}, {3000, 4000});
    std::vector<TileDraw> tiles;
    frame([&](ui::Context& ctx) {
        tiles = request_page_tiles(cache_, ctx, *document_, 0, page_rect, ctx.screen_rect());
        EXPECT_TRUE(tiles.empty());
        // Columns 0-1 and rows 0-1 cover the 800 × 600 window; tiles go first.
        ASSERT_EQ(cache_.pending.size(), 4u);
        EXPECT_EQ(cache_.pending[1].key, TextureKey::tile(0, 3000, 1, 0));
        EXPECT_EQ(cache_.pending[0].priority, priority_tile);
    });
    frame([&](ui::Context& ctx) {
        tiles = request_page_tiles(cache_, ctx, *document_, 0, page_rect, ctx.screen_rect());
    });
    ASSERT_EQ(tiles.size(), 4u);
    EXPECT_EQ(tiles[3].rect, ui::Rect::from_min_size({512, 512}, {512, 512}));
    // At most 8 tiles of a page go to the engine at once: one call here.
    EXPECT_EQ(synthetic_.calls->load(), 1);
    // The right edge: the last column is narrower (3000 − 5 × 512 = 440).
    const ui::Rect shifted = page_rect.translate({-2600, 0});
    frame([&](ui::Context& ctx) {
        request_page_tiles(cache_, ctx, *document_, 0, shifted, ctx.screen_rect());
    });
    frame([&](ui::Context& ctx) {
        tiles = request_page_tiles(cache_, ctx, *document_, 0, shifted, ctx.screen_rect());
    });
    ASSERT_EQ(tiles.size(), 2u);
    EXPECT_FLOAT_EQ(tiles[0].rect.width(), 440.0f);
    EXPECT_FLOAT_EQ(tiles[0].rect.left(), -2600.0f + 5 * 512.0f);
    // A stale tile is still drawn and asked for again in the same frame.
    texture_cache_invalidate_pages(cache_, {0});
    frame([&](ui::Context& ctx) {
        tiles = request_page_tiles(cache_, ctx, *document_, 0, shifted, ctx.screen_rect());
        EXPECT_EQ(tiles.size(), 2u);
        EXPECT_EQ(cache_.pending.size(), 2u);
    });
}

TEST_F(TextureCacheTest, AChangedPageKeepsItsOldImageUntilTheFreshOneArrives) {
    frame([&](ui::Context& ctx) { page(ctx, 3, 250.0f); });
    frame([&](ui::Context& ctx) { ASSERT_EQ(page(ctx, 3, 250.0f).state, State::Ready); });
    const ui::TextureId old_id = cache_.textures.begin()->second.texture.id();
    harness_.advance_time(0.05); // the width has settled long ago
    texture_cache_invalidate_pages(cache_, {3});
    EXPECT_EQ(cache_.awaiting_refresh, std::vector<std::uint64_t>{3});
    frame([&](ui::Context& ctx) {
        const TextureLookup lookup = page(ctx, 3, 250.0f);
        EXPECT_EQ(lookup.state, State::Missing);
        ASSERT_TRUE(lookup.entry.has_value());
        EXPECT_EQ(lookup.entry->texture.id(), old_id); // the stale image as its own fallback
    });
    frame([&](ui::Context& ctx) {
        const TextureLookup lookup = page(ctx, 3, 250.0f);
        ASSERT_EQ(lookup.state, State::Ready);
        EXPECT_NE(lookup.entry->texture.id(), old_id);
    });
    EXPECT_TRUE(cache_.awaiting_refresh.empty());
    EXPECT_EQ(cache_.refreshed, std::vector<std::uint64_t>{3});
    EXPECT_EQ(cache_.textures.size(), 1u);
    EXPECT_EQ(cache_.byte_count, 250u * 333u * 4u);
}

TEST_F(TextureCacheTest, AnotherDocumentClearsTheCache) {
    frame([&](ui::Context& ctx) { page(ctx, 0, 200.0f); });
    frame([&](ui::Context& ctx) { ASSERT_EQ(page(ctx, 0, 200.0f).state, State::Ready); });
    const std::uint64_t generation = cache_.generation;
    auto other = quorvane::testing::open_pages_pdf(1);
    frame([&](ui::Context& ctx) {
        const TextureLookup lookup = page_texture_for_width(
            cache_, ctx, *other, 0, priority_shown, 200.0f, three_quarters);
        EXPECT_EQ(lookup.state, State::Missing);
        EXPECT_FALSE(lookup.entry.has_value());
    });
    EXPECT_GT(cache_.generation, generation);
    EXPECT_EQ(cache_.document->identity(), other->engine_document.get());
}

TEST_F(TextureCacheTest, ReleasingStopsTheThreadAndDropsTheImages) {
    frame([&](ui::Context& ctx) { page(ctx, 0, 200.0f); });
    frame([&](ui::Context& ctx) { ASSERT_EQ(page(ctx, 0, 200.0f).state, State::Ready); });
    std::weak_ptr<render_worker::RenderShared> shared = cache_.worker->shared_ptr();
    texture_cache_release(cache_);
    EXPECT_EQ(cache_.worker, nullptr);
    EXPECT_TRUE(shared.expired()); // the thread ended and dropped its share
    EXPECT_TRUE(cache_.textures.empty());
    harness_.run([](ui::Context&) {}); // textures are freed at the frame boundary
    EXPECT_EQ(harness_.live_textures(), harness_.textures().live());
    EXPECT_EQ(harness_.textures().destroyed(), harness_.textures().created());
}

// The engine itself behind the cache: a page of the generated document comes
// back as a texture of the asked width.
TEST_F(TextureCacheTest, TheEngineRendersThePagesThroughTheThread) {
    cache_.renderer = render_worker::render_batch_with_engine;
    frame([&](ui::Context& ctx) { page(ctx, 1, 150.0f); });
    frame([&](ui::Context& ctx) {
        const TextureLookup lookup = page(ctx, 1, 150.0f);
        ASSERT_EQ(lookup.state, State::Ready);
        EXPECT_EQ(lookup.entry->texture.width(), 150u);
        EXPECT_EQ(lookup.entry->texture.height(), 200u);
    });
}

// After the pages were reordered: the images move with their pages, the one
// whose page changed goes, and the render thread keeps serving the cache
// under its new generation.
TEST_F(TextureCacheTest, ImagesFollowTheirPagesAndTheThreadGoesOn) {
    frame([&](ui::Context& ctx) {
        for (std::uint64_t p = 0; p < 3; ++p) {
            page(ctx, p, 300.0f);
        }
    });
    std::map<std::uint64_t, ui::TextureId> ids;
    frame([&](ui::Context& ctx) {
        for (std::uint64_t p = 0; p < 3; ++p) {
            const TextureLookup lookup = page(ctx, p, 300.0f);
            ASSERT_EQ(lookup.state, State::Ready);
            ids[p] = lookup.entry->texture.id();
        }
    });
    const std::uint64_t one = 300u * 400u * 4u;
    const std::uint64_t generation = cache_.generation;
    const int rendered = synthetic_.calls->load();
    // Old page 0 is now page 1, old page 2 page 0; old page 1 changed.
    texture_cache_follow_pages(cache_, {1, std::nullopt, 0});
    EXPECT_GT(cache_.generation, generation);
    EXPECT_EQ(cache_.textures.size(), 2u);
    EXPECT_EQ(cache_.byte_count, 2 * one);
    frame([&](ui::Context& ctx) {
        const TextureLookup first = page(ctx, 0, 300.0f);
        ASSERT_EQ(first.state, State::Ready);
        EXPECT_EQ(first.entry->texture.id(), ids[2]);
        const TextureLookup second = page(ctx, 1, 300.0f);
        ASSERT_EQ(second.state, State::Ready);
        EXPECT_EQ(second.entry->texture.id(), ids[0]);
        EXPECT_EQ(page(ctx, 2, 300.0f).state, State::Missing);
    });
    frame([&](ui::Context& ctx) { EXPECT_EQ(page(ctx, 2, 300.0f).state, State::Ready); });
    EXPECT_EQ(synthetic_.calls->load(), rendered + 1); // only the page without an image
}

TEST_F(TextureCacheTest, AForgottenDocumentIsHandedOverAgainAtTheNextLookup) {
    frame([&](ui::Context& ctx) { page(ctx, 0, 200.0f); });
    frame([&](ui::Context& ctx) { ASSERT_EQ(page(ctx, 0, 200.0f).state, State::Ready); });
    texture_cache_forget_document(cache_);
    EXPECT_TRUE(cache_.textures.empty());
    EXPECT_FALSE(cache_.document.has_value());
    frame([&](ui::Context& ctx) { EXPECT_EQ(page(ctx, 0, 200.0f).state, State::Missing); });
    EXPECT_TRUE(cache_.document.has_value());
    frame([&](ui::Context& ctx) { EXPECT_EQ(page(ctx, 0, 200.0f).state, State::Ready); });
}

TEST_F(TextureCacheTest, ARenderFinishedBeforeAResetIsNeverShown) {
    // The render thread has finished the page, but the cache is reset before
    // the result is taken: the old image must not come back.
    frame([&](ui::Context& ctx) { page(ctx, 0, 300.0f); });
    const std::uint64_t generation = cache_.generation;
    reset_texture_cache(cache_);
    EXPECT_EQ(cache_.generation, generation + 1);
    EXPECT_TRUE(cache_.current.requested.empty());
    frame([&](ui::Context& ctx) { EXPECT_EQ(page(ctx, 0, 300.0f).state, State::Missing); });
    EXPECT_EQ(harness_.textures().created(), 0u);
    frame([&](ui::Context& ctx) { EXPECT_EQ(page(ctx, 0, 300.0f).state, State::Ready); });
    EXPECT_EQ(synthetic_.calls->load(), 2);
}

TEST_F(TextureCacheTest, PageImagesFollowDeletionsMovesAndInsertions) {
    using namespace document_actions;
    struct Case {
        const char* name;
        ChangedPages changed;
        // For each page after the change, the old page whose image it shows.
        std::map<std::uint64_t, std::uint64_t> shown_from;
    };
    const Case cases[] = {
        {"first page deleted", Deleted{{0}}, {{0, 1}, {1, 2}}},
        {"first page moved to the end", Moved{{0}, 2}, {{2, 0}, {0, 1}, {1, 2}}},
        {"two pages inserted after the first", Inserted{1, 2}, {{0, 0}, {3, 1}, {4, 2}}},
        {"middle page rotated", ChangedInPlace{{1}}, {{0, 0}, {2, 2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reset_texture_cache(cache_);
        frame([&](ui::Context& ctx) {
            for (std::uint64_t p = 0; p < 3; ++p) {
                page(ctx, p, 200.0f);
            }
        });
        std::map<std::uint64_t, ui::TextureId> ids;
        frame([&](ui::Context& ctx) {
            for (std::uint64_t p = 0; p < 3; ++p) {
                const TextureLookup lookup = page(ctx, p, 200.0f);
                ASSERT_EQ(lookup.state, State::Ready);
                ids[p] = lookup.entry->texture.id();
            }
        });
        const auto map = expand_page_selection(c.changed, 3);
        ASSERT_TRUE(map.has_value());
        texture_cache_follow_pages(cache_, *map);
        std::map<std::uint64_t, ui::TextureId> kept;
        for (const auto& [key, entry] : cache_.textures) {
            kept[key.page] = entry.texture.id();
        }
        std::map<std::uint64_t, ui::TextureId> expected;
        for (const auto& [now, before] : c.shown_from) {
            expected[now] = ids[before];
        }
        EXPECT_EQ(kept, expected);
    }
}

TEST_F(TextureCacheTest, AFrameUploadsNoMoreThanItsBudgetAndTheRestFollows) {
    // Four pages finished together, 300 × 400 pixels: 480,000 bytes each.
    struct Case {
        std::uint64_t budget;
        std::vector<std::size_t> ready_after_each_frame;
    };
    const Case cases[] = {
        {default_upload_budget, {4}},
        {1'000'000, {2, 4}},
        {960'000, {2, 4}},    // exactly two
        {100, {1, 2, 3, 4}},  // smaller than one image: still one a frame
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.budget);
        cache_ = TextureCache{};
        cache_.renderer = synthetic_.renderer();
        cache_.upload_budget = c.budget;
        const int calls_before = synthetic_.calls->load();
        const std::size_t created_before = harness_.textures().created();
        const auto ask_all = [&](ui::Context& ctx) {
            std::size_t ready = 0;
            for (std::uint64_t p = 0; p < 4; ++p) {
                ready += page(ctx, p, 300.0f).state == State::Ready ? 1 : 0;
            }
            return ready;
        };
        frame([&](ui::Context& ctx) { EXPECT_EQ(ask_all(ctx), 0u); });
        for (const std::size_t expected : c.ready_after_each_frame) {
            frame([&](ui::Context& ctx) { EXPECT_EQ(ask_all(ctx), expected); });
        }
        // Nothing was lost nor rendered twice while it waited.
        EXPECT_TRUE(cache_.waiting_uploads.empty());
        EXPECT_EQ(synthetic_.calls->load() - calls_before, 4);
        EXPECT_EQ(harness_.textures().created() - created_before, 4u);
        EXPECT_EQ(cache_.byte_count, 4u * 480'000u);
    }
}

TEST_F(TextureCacheTest, RendersWaitingForUploadAreDroppedByAReset) {
    cache_.upload_budget = 1;
    frame([&](ui::Context& ctx) {
        for (std::uint64_t p = 0; p < 3; ++p) {
            page(ctx, p, 300.0f);
        }
    });
    frame([&](ui::Context& ctx) { page(ctx, 0, 300.0f); });
    EXPECT_EQ(cache_.waiting_uploads.size(), 2u);
    reset_texture_cache(cache_);
    EXPECT_TRUE(cache_.waiting_uploads.empty());
    const std::size_t created = harness_.textures().created();
    frame([&](ui::Context& ctx) { EXPECT_EQ(page(ctx, 1, 300.0f).state, State::Missing); });
    EXPECT_EQ(harness_.textures().created(), created);
}

} // namespace
} // namespace quorvane::app::textures
