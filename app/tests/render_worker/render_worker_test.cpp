#include "app/src/render_worker/render_worker.hpp"

#include "app/tests/support/page_documents.hpp"
#include "core/src/engine/engine_lock.hpp"
#include "core/src/page_tone/page_tone.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <latch>
#include <mutex>
#include <thread>

namespace quorvane::app::render_worker {
namespace {

using namespace std::chrono_literals;

// A renderer that records what it was asked and answers with images of the
// rectangles asked (or of the whole page), minus `short_by` images.
struct RecordingRenderer {
    struct Log {
        std::mutex mutex;
        std::vector<BatchRender> calls;
    };
    std::shared_ptr<Log> log = std::make_shared<Log>();
    std::size_t short_by = 0;

    BatchRenderer renderer() const {
        return [log = log, short_by = short_by](const RenderHandles&, const BatchRender& batch) {
            {
                const std::lock_guard lock(log->mutex);
                log->calls.push_back(batch);
            }
            std::vector<core::engine::RenderedRegion> images;
            const std::size_t n = batch.regions ? batch.regions->size() : 1;
            for (std::size_t i = 0; i + short_by < n; ++i) {
                core::engine::RenderedRegion image;
                image.width = batch.regions ? (*batch.regions)[i][2] : batch.width;
                image.height = batch.regions ? (*batch.regions)[i][3] : batch.width;
                image.pixels.assign(static_cast<std::size_t>(image.width) * image.height * 4, 9);
                images.push_back(std::move(image));
            }
            return BatchOutcome{std::move(images)};
        };
    }
};

class RenderThread : public ::testing::Test {
protected:
    void SetUp() override {
        document_ = quorvane::testing::open_pages_pdf(2);
        ASSERT_NE(document_, nullptr);
    }
    std::unique_ptr<RenderWorker> start(BatchRenderer renderer) {
        auto worker = spawn_render_worker({}, std::move(renderer));
        EXPECT_TRUE(worker.has_value());
        set_render_worker_document(worker.value()->shared(), render_handles_of(*document_), 1);
        return std::move(*worker);
    }
    std::vector<RenderResult> run(RenderWorker& worker, const std::vector<TextureKey>& keys) {
        replace_render_queue(worker.shared(), 1, keys);
        EXPECT_TRUE(wait_render_worker_idle(worker.shared(), 10s));
        return take_render_results(worker.shared());
    }
    std::unique_ptr<core::document::OpenDocument> document_;
};

TEST(TileRegions, NeighbourMarginsOnlyAfterTheFirstColumnAndRow) {
    struct Case {
        std::uint32_t column, row;
        std::array<std::uint32_t, 4> rect;
        std::uint32_t mx, my;
    };
    const Case cases[] = {
        {0, 0, {0, 0, 512, 512}, 0, 0},
        {0, 3, {0, 1504, 512, 544}, 0, 32},
        {2, 0, {992, 0, 544, 512}, 32, 0},
        {1, 1, {480, 480, 544, 544}, 32, 32},
    };
    for (const auto& c : cases) {
        const TileRegion region = tile_render_region(c.column, c.row);
        EXPECT_EQ(region.rect, c.rect);
        EXPECT_EQ(region.margin_x, c.mx);
        EXPECT_EQ(region.margin_y, c.my);
    }
}

TEST(TileRegions, CroppingDropsTheMarginsAndNeverGoesNegative) {
    core::engine::RenderedRegion image{{}, 3, 2};
    for (std::uint8_t i = 0; i < 6; ++i) {
        image.pixels.insert(image.pixels.end(), {i, i, i, i});
    }
    crop_tile_image(image, 1, 1);
    EXPECT_EQ(image.width, 2u);
    EXPECT_EQ(image.height, 1u);
    EXPECT_EQ(image.pixels, (std::vector<std::uint8_t>{4, 4, 4, 4, 5, 5, 5, 5}));
    core::engine::RenderedRegion small{std::vector<std::uint8_t>(4, 1), 1, 1};
    crop_tile_image(small, 32, 32);
    EXPECT_EQ(small.width, 0u);
    EXPECT_EQ(small.height, 0u);
    EXPECT_TRUE(small.pixels.empty());
}

TEST_F(RenderThread, TilesOfOnePageAndWidthGoEightAtATime) {
    RecordingRenderer recording;
    auto worker = start(recording.renderer());
    std::vector<TextureKey> keys;
    for (std::uint32_t c = 0; c < 10; ++c) {
        keys.push_back(TextureKey::tile(0, 6000, c, 0));
    }
    keys.insert(keys.begin() + 3, TextureKey::whole_page(1, 300));
    keys.push_back(TextureKey::tile(1, 6000, 0, 0)); // another page: its own batch
    const auto results = run(*worker, keys);
    const std::lock_guard lock(recording.log->mutex);
    ASSERT_EQ(recording.log->calls.size(), 4u);
    EXPECT_EQ(recording.log->calls[0].regions->size(), 8u);
    EXPECT_FALSE(recording.log->calls[1].regions.has_value()); // the whole page
    EXPECT_EQ(recording.log->calls[2].regions->size(), 2u);
    EXPECT_EQ(recording.log->calls[3].page, 1u);
    ASSERT_EQ(results.size(), 12u);
    for (const auto& r : results) {
        const auto& image = std::get<RenderedImage>(r.payload);
        EXPECT_EQ(r.generation, 1u);
        if (r.key.is_tile()) {
            EXPECT_EQ(image.width, 512u) << r.key.column; // margins cut off
            EXPECT_EQ(image.height, 512u);
        }
        EXPECT_EQ(image.rgba[3], 255); // opaque
    }
}

TEST_F(RenderThread, AShortAnswerPostsResultsOnlyForTheFirstRequests) {
    RecordingRenderer recording;
    recording.short_by = 2;
    auto worker = start(recording.renderer());
    const auto results = run(
        *worker,
        {TextureKey::tile(0, 4000, 0, 0), TextureKey::tile(0, 4000, 1, 0), TextureKey::tile(0, 4000, 2, 0)});
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].key, TextureKey::tile(0, 4000, 0, 0));
}

TEST_F(RenderThread, FailuresBecomeErrorTextsForEveryRequestOfTheBatch) {
    struct Case {
        const char* name;
        BatchRenderer renderer;
        std::vector<TextureKey> keys;
        std::string text;
    };
    const Case cases[] = {
        {"no image of a whole page",
         [](const RenderHandles&, const BatchRender&) {
             return BatchOutcome{std::vector<core::engine::RenderedRegion>{}};
         },
         {TextureKey::whole_page(0, 100)},
         "paramètre invalide : aucune zone à rendre"},
        {"internal fault",
         [](const RenderHandles&, const BatchRender&) -> BatchOutcome {
             throw std::runtime_error("boom");
         },
         {TextureKey::tile(0, 3000, 0, 0), TextureKey::tile(0, 3000, 1, 0)},
         "panique pendant le rendu"},
        {"engine error",
         [](const RenderHandles&, const BatchRender&) {
             return BatchOutcome{core::error::CoreError{core::error::PageOutOfRange{5, 2}}};
         },
         {TextureKey::whole_page(5, 100)},
         core::error::to_string(core::error::CoreError{core::error::PageOutOfRange{5, 2}})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto worker = start(c.renderer);
        const auto results = run(*worker, c.keys);
        ASSERT_EQ(results.size(), c.keys.size());
        for (const auto& r : results) {
            ASSERT_TRUE(std::holds_alternative<std::string>(r.payload));
            EXPECT_EQ(std::get<std::string>(r.payload), c.text);
        }
    }
}

TEST_F(RenderThread, ResultsOfAReplacedDocumentNeverArrive) {
    std::latch rendering(1);
    std::latch release(1);
    auto calls = std::make_shared<std::atomic<int>>(0);
    auto worker = start([&, calls](const RenderHandles&, const BatchRender& batch) {
        if (++*calls == 1) {
            rendering.count_down();
            release.wait();
        }
        core::engine::RenderedRegion image{std::vector<std::uint8_t>(4u * batch.width * 2), batch.width, 2};
        return BatchOutcome{std::vector<core::engine::RenderedRegion>{std::move(image)}};
    });
    replace_render_queue(worker->shared(), 1, {TextureKey::whole_page(0, 10)});
    rendering.wait();
    set_render_worker_document(worker->shared(), render_handles_of(*document_), 2);
    release.count_down();
    ASSERT_TRUE(wait_render_worker_idle(worker->shared(), 10s));
    EXPECT_TRUE(take_render_results(worker->shared()).empty());
    // A queue written for the old generation is ignored.
    replace_render_queue(worker->shared(), 1, {TextureKey::whole_page(1, 10)});
    ASSERT_TRUE(wait_render_worker_idle(worker->shared(), 10s));
    EXPECT_EQ(calls->load(), 1);
}

TEST_F(RenderThread, StopWakesAWaitingThreadWhichEndsWithoutRendering) {
    auto calls = std::make_shared<std::atomic<int>>(0);
    auto spawned = spawn_render_worker({}, [calls](const RenderHandles&, const BatchRender&) {
        ++*calls;
        return BatchOutcome{std::vector<core::engine::RenderedRegion>{}};
    });
    ASSERT_TRUE(spawned.has_value());
    std::weak_ptr<RenderShared> shared = (*spawned)->shared_ptr();
    std::this_thread::sleep_for(20ms); // let it wait for work
    const auto started = std::chrono::steady_clock::now();
    spawned->reset(); // stops and joins
    EXPECT_LT(std::chrono::steady_clock::now() - started, 5s);
    EXPECT_TRUE(shared.expired());
    EXPECT_EQ(calls->load(), 0);
}

TEST_F(RenderThread, QueueLeavesOutWhatIsInWorkWaitingOrRepeated) {
    RecordingRenderer recording;
    auto worker = start(recording.renderer());
    const TextureKey a = TextureKey::whole_page(0, 50);
    const TextureKey b = TextureKey::whole_page(1, 50);
    ASSERT_EQ(run(*worker, {a}).size(), 1u);
    replace_render_queue(worker->shared(), 1, {a});
    ASSERT_TRUE(wait_render_worker_idle(worker->shared(), 10s));
    // `a` waits in the results: asking again renders nothing; `b` twice is one.
    replace_render_queue(worker->shared(), 1, {a, b, b});
    ASSERT_TRUE(wait_render_worker_idle(worker->shared(), 10s));
    const auto results = take_render_results(worker->shared());
    ASSERT_EQ(results.size(), 2u);
    EXPECT_EQ(results[0].key, a);
    EXPECT_EQ(results[1].key, b);
    const std::lock_guard lock(recording.log->mutex);
    EXPECT_EQ(recording.log->calls.size(), 3u);
}

// Through the engine: tiles cut from the page rendered wide match the
// whole-page rendering at the same place, pixel for pixel, tone included.
TEST_F(RenderThread, EngineTilesMatchTheWholePageRendering) {
    document_ = quorvane::testing::open_test_pdf(quorvane::testing::one_page_pdf(
        "1 0 0 rg 100 100 400 300 re f 0 0 1 rg 600 500 100 80 re f 0 g 0 0 m 800 700 l S",
        "[0 0 800 700]"));
    ASSERT_NE(document_, nullptr);
    for (const std::uint8_t tone : {no_page_tone, std::uint8_t{1}}) {
        SCOPED_TRACE(static_cast<int>(tone));
        auto worker = start(render_batch_with_engine);
        set_render_worker_tone(worker->shared(), tone);
        const std::uint32_t width = 1600;
        std::vector<TextureKey> keys{TextureKey::whole_page(0, width)};
        for (std::uint32_t r = 0; r < 3; ++r) {
            for (std::uint32_t c = 0; c < 4; ++c) {
                keys.push_back(TextureKey::tile(0, width, c, r));
            }
        }
        const auto results = run(*worker, keys);
        ASSERT_EQ(results.size(), keys.size());
        const auto& whole = std::get<RenderedImage>(results[0].payload);
        ASSERT_EQ(whole.width, width);
        ASSERT_EQ(whole.height, 1400u);
        std::size_t compared = 0;
        std::size_t differing = 0;
        for (std::size_t i = 1; i < results.size(); ++i) {
            const auto& tile = std::get<RenderedImage>(results[i].payload);
            const TextureKey& key = results[i].key;
            EXPECT_EQ(tile.width, std::min(512u, width - key.column * 512));
            EXPECT_EQ(tile.height, std::min(512u, 1400u - key.row * 512));
            for (std::uint32_t y = 0; y < tile.height; y += 7) {
                for (std::uint32_t x = 0; x < tile.width; x += 5) {
                    const std::size_t t = (static_cast<std::size_t>(y) * tile.width + x) * 4;
                    const std::size_t w =
                        ((static_cast<std::size_t>(key.row) * 512 + y) * width + key.column * 512 + x) * 4;
                    for (int ch = 0; ch < 4; ++ch) {
                        // Anti-aliased edges may differ by a few levels.
                        ASSERT_NEAR(tile.rgba[t + ch], whole.rgba[w + ch], 16)
                            << "tile " << key.column << "," << key.row << " at " << x << "," << y;
                        if (std::abs(tile.rgba[t + ch] - whole.rgba[w + ch]) > 2) {
                            ++differing;
                        }
                    }
                    ++compared;
                }
            }
        }
        EXPECT_GT(compared, 10000u);
        EXPECT_LT(differing, compared / 200);
        // The red square is there: the page really was drawn (PDF y from the bottom).
        const std::size_t red = ((1400 - 2 * 250) * static_cast<std::size_t>(width) + 2 * 300) * 4;
        EXPECT_GT(whole.rgba[red], 150);
        EXPECT_LT(whole.rgba[red + 1], 100);
    }
}

} // namespace
} // namespace quorvane::app::render_worker
