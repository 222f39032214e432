// The render thread of a texture cache, "rendu des pages": it takes page and
// tile requests from a queue that the interface thread rewrites at the end of
// every frame, renders them through the engine with the page tone, posts the
// pixels and asks the window for a repaint. It never touches the cache: the
// interface thread takes the results (texture_cache_upload).
//
// One mutex guards everything shared but the condition variables and the
// repaint handle. The interface thread holds it only to rewrite the queue,
// hand over a document, set the tone or the stop flag, or take the results;
// the render thread only between renders. The engine lock is taken around
// each render and never while the shared mutex is held.
#pragma once

#include "app/src/textures/texture_key.hpp"
#include "app/src/ui/repaint.hpp"
#include "core/src/engine/engine_document.hpp"
#include "core/src/engine/open_document_core.hpp"
#include "core/src/engine/rendered_region.hpp"
#include "core/src/error/core_error.hpp"

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <expected>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <variant>
#include <vector>

namespace quorvane::app::render_worker {

using textures::TextureKey;
using textures::tile_side;

// The page tone byte that means no tone.
inline constexpr std::uint8_t no_page_tone = 255;

// What the render thread needs of a document: the engine document (whose
// identity tells whether a cache still shows the same document) and the
// form-layer decision (0 undecided, 1 do not draw, 2 draw).
struct RenderHandles {
    core::engine::EngineDocumentPtr engine_document{};
    std::shared_ptr<std::atomic<std::uint8_t>> form_layer_state{};
    [[nodiscard]] const void* identity() const { return engine_document.get(); }
};

RenderHandles render_handles_of(const core::engine::OpenDocumentCore& document);

// Pixels ready for upload: RGBA, rows packed, every pixel opaque.
struct RenderedImage {
    std::vector<std::uint8_t> rgba{};
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

struct RenderResult {
    std::variant<RenderedImage, std::string> payload{}; // the image or the error text
    TextureKey key{};
    std::uint64_t generation = 0;
};

// One engine call: a whole page, or up to 8 tiles of one page and width.
struct BatchRender {
    std::uint64_t page = 0;
    std::uint32_t width = 0;
    // The pixel rectangles of the tiles, in batch order; none: the whole page.
    std::optional<std::vector<std::array<std::uint32_t, 4>>> regions{};
    bool draw_form_fields = false;
    std::uint8_t page_tone = no_page_tone;
};

// An internal fault was caught while rendering.
struct RenderFault {};

using BatchOutcome =
    std::variant<std::vector<core::engine::RenderedRegion>, core::error::CoreError, RenderFault>;

// The renderer the thread calls; the engine's unless a caller gives another.
using BatchRenderer = std::function<BatchOutcome(const RenderHandles&, const BatchRender&)>;

// Renders through the engine under the engine lock, with the page tone.
BatchOutcome render_batch_with_engine(const RenderHandles& document, const BatchRender& batch);

struct RenderShared {
    ui::RepaintHandle repaint{};
    BatchRenderer renderer{};

    std::mutex mutex;
    std::deque<TextureKey> queue{};
    std::vector<TextureKey> in_work{};
    std::vector<RenderResult> results{};
    std::uint64_t generation = 0;
    std::optional<RenderHandles> document{};
    bool waking = false;
    bool stop = false;
    std::uint8_t page_tone = no_page_tone;

    std::condition_variable work;
    std::condition_variable idle;
};

std::shared_ptr<RenderShared>
make_render_shared(ui::RepaintHandle repaint, BatchRenderer renderer = render_batch_with_engine);

// The thread's body; returns once the stop flag is seen.
void render_worker_main(const std::shared_ptr<RenderShared>& shared);

// Under the mutex: sets the generation, empties the queue and the results and
// replaces the document. A batch in work is left alone; its results carry the
// old generation and are dropped.
void set_render_worker_document(
    RenderShared& shared, std::optional<RenderHandles> document, std::uint64_t generation);

// Sets the stop flag, empties the queue and drops the document; the thread
// ends the next time it holds the mutex.
void stop_render_worker(RenderShared& shared);

void set_render_worker_tone(RenderShared& shared, std::uint8_t tone);

// The frame's requests, sorted, become the queue when the thread works for
// `generation`: keys the thread is rendering, whose results wait, or already
// earlier in the list are left out; with no document the queue is emptied.
void replace_render_queue(
    RenderShared& shared, std::uint64_t generation, const std::vector<TextureKey>& sorted_keys);

// The posted results, in posting order, taken out.
std::vector<RenderResult> take_render_results(RenderShared& shared);

// Waits until the thread has nothing in work, is not waking and has an empty
// queue (or no document); false when `timeout` passed first.
bool wait_render_worker_idle(RenderShared& shared, std::chrono::milliseconds timeout);

// The pixel rectangle rendered for a tile: its 512 × 512 cell grown by 32
// pixels of its neighbours above and to the left (none in the first column
// or row); and the margins (left, top) that are cut off again.
struct TileRegion {
    std::array<std::uint32_t, 4> rect{}; // x, y, width, height
    std::uint32_t margin_x = 0;
    std::uint32_t margin_y = 0;
};
TileRegion tile_render_region(std::uint32_t column, std::uint32_t row);

// Drops the first `margin_y` rows and the first `margin_x` pixels of each row.
void crop_tile_image(core::engine::RenderedRegion& image, std::uint32_t margin_x, std::uint32_t margin_y);

// A render thread owned by its cache: stopped and joined when the owner goes,
// so no render outlives the tab that asked for it.
class RenderWorker {
public:
    RenderWorker(std::shared_ptr<RenderShared> shared, std::jthread thread)
        : shared_(std::move(shared))
        , thread_(std::move(thread)) {}
    RenderWorker(const RenderWorker&) = delete;
    RenderWorker& operator=(const RenderWorker&) = delete;
    ~RenderWorker();
    [[nodiscard]] RenderShared& shared() const { return *shared_; }
    [[nodiscard]] const std::shared_ptr<RenderShared>& shared_ptr() const { return shared_; }

private:
    std::shared_ptr<RenderShared> shared_;
    std::jthread thread_;
};

// Makes the shared state and starts "rendu des pages" on it; the system's
// error text when the thread cannot be created.
std::expected<std::unique_ptr<RenderWorker>, std::string>
spawn_render_worker(ui::RepaintHandle repaint, BatchRenderer renderer = render_batch_with_engine);

} // namespace quorvane::app::render_worker
