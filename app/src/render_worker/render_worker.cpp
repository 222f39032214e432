#include "app/src/render_worker/render_worker.hpp"

#include "core/src/engine/engine_lock.hpp"
#include "core/src/page_tone/page_tone.hpp"
#include "core/src/support/thread.hpp"

#include <algorithm>
#include <cstring>
#include <utility>

namespace quorvane::app::render_worker {

namespace {

// Up to this many tiles of one page and width go to the engine in one call.
constexpr std::size_t max_tiles_per_batch = 8;
// Pixels of the neighbouring tiles rendered above and to the left of a tile.
constexpr std::uint32_t tile_overlap = 32;

// Form-layer state byte of a document whose form layer is drawn.
constexpr std::uint8_t form_layer_drawn = 2;

// Called with the mutex held.
bool render_thread_idle(const RenderShared& shared) {
    return shared.in_work.empty() && !shared.waking &&
           (shared.queue.empty() || !shared.document.has_value());
}

// The batch that starts with the front key: a whole page alone, or the front
// tile and the following tiles of the same page and width, in queue order.
std::vector<TextureKey> pop_render_batch(std::deque<TextureKey>& queue) {
    std::vector<TextureKey> batch{queue.front()};
    queue.pop_front();
    if (!batch.front().is_tile()) {
        return batch;
    }
    const TextureKey first = batch.front();
    for (auto it = queue.begin(); it != queue.end() && batch.size() < max_tiles_per_batch;) {
        if (it->is_tile() && it->page == first.page && it->width == first.width) {
            batch.push_back(*it);
            it = queue.erase(it);
        } else {
            ++it;
        }
    }
    return batch;
}

BatchRender describe_batch(
    const std::vector<TextureKey>& batch, const RenderHandles& document, std::uint8_t tone) {
    BatchRender render;
    render.page = batch.front().page;
    render.width = batch.front().width;
    render.page_tone = tone;
    render.draw_form_fields =
        document.form_layer_state && document.form_layer_state->load() == form_layer_drawn;
    if (batch.front().is_tile()) {
        render.regions.emplace();
        for (const TextureKey& key : batch) {
            render.regions->push_back(tile_render_region(key.column, key.row).rect);
        }
    }
    return render;
}

// Pages are opaque: every alpha byte becomes 255.
RenderedImage to_uploadable_image(core::engine::RenderedRegion&& region) {
    RenderedImage image;
    image.width = region.width;
    image.height = region.height;
    image.rgba = std::move(region.pixels);
    for (std::size_t i = 3; i < image.rgba.size(); i += 4) {
        image.rgba[i] = 255;
    }
    return image;
}

// The payloads of one batch, one per request that got an answer.
std::vector<std::variant<RenderedImage, std::string>>
batch_payloads(const std::vector<TextureKey>& batch, BatchOutcome&& outcome) {
    std::vector<std::variant<RenderedImage, std::string>> payloads;
    if (std::holds_alternative<RenderFault>(outcome)) {
        payloads.assign(batch.size(), std::string("panique pendant le rendu"));
        return payloads;
    }
    if (const auto* error = std::get_if<core::error::CoreError>(&outcome)) {
        payloads.assign(batch.size(), core::error::to_string(*error));
        return payloads;
    }
    auto& images = std::get<std::vector<core::engine::RenderedRegion>>(outcome);
    if (!batch.front().is_tile()) {
        if (images.empty()) {
            payloads.emplace_back(core::error::to_string(core::error::CoreError{
                core::error::InvalidParameter{"aucune zone à rendre"}}));
        } else {
            payloads.emplace_back(to_uploadable_image(std::move(images.back())));
        }
        return payloads;
    }
    const std::size_t n = std::min(images.size(), batch.size());
    for (std::size_t i = 0; i < n; ++i) {
        const TileRegion region = tile_render_region(batch[i].column, batch[i].row);
        crop_tile_image(images[i], region.margin_x, region.margin_y);
        payloads.emplace_back(to_uploadable_image(std::move(images[i])));
    }
    return payloads;
}

BatchOutcome run_renderer(
    const BatchRenderer& renderer, const RenderHandles& document, const BatchRender& batch) {
    try {
        return renderer(document, batch);
    } catch (...) {
        return RenderFault{};
    }
}

} // namespace

RenderHandles render_handles_of(const core::engine::OpenDocumentCore& document) {
    return RenderHandles{document.engine_document, document.form_layer_state};
}

BatchOutcome render_batch_with_engine(const RenderHandles& document, const BatchRender& batch) {
    std::optional<std::vector<core::page_tone::RenderRegion>> regions;
    if (batch.regions) {
        regions.emplace();
        for (const auto& r : *batch.regions) {
            regions->push_back({r[0], r[1], r[2], r[3]});
        }
    }
    std::optional<core::page_tone::PageTone> tone;
    if (batch.page_tone <= static_cast<std::uint8_t>(core::page_tone::PageTone::SoftDark)) {
        tone = static_cast<core::page_tone::PageTone>(batch.page_tone);
    }
    auto guard = core::engine::acquire_engine_lock();
    const core::engine::LoadedPdfiumDocument& loaded = document.engine_document->document();
    auto rendered = core::page_tone::apply_page_tone(
        loaded.bindings(),
        loaded,
        batch.page,
        batch.width,
        regions,
        batch.draw_form_fields,
        tone);
    core::engine::release_engine_lock(std::move(guard));
    if (!rendered) {
        return std::move(rendered.error());
    }
    return std::move(*rendered);
}

TileRegion tile_render_region(std::uint32_t column, std::uint32_t row) {
    TileRegion region;
    region.margin_x = column == 0 ? 0 : tile_overlap;
    region.margin_y = row == 0 ? 0 : tile_overlap;
    const std::uint32_t x0 = column * tile_side;
    const std::uint32_t y0 = row * tile_side;
    region.rect = {
        x0 - region.margin_x,
        y0 - region.margin_y,
        tile_side + region.margin_x,
        tile_side + region.margin_y};
    return region;
}

void crop_tile_image(
    core::engine::RenderedRegion& image, std::uint32_t margin_x, std::uint32_t margin_y) {
    if (margin_x == 0 && margin_y == 0) {
        return;
    }
    const std::uint32_t width = image.width > margin_x ? image.width - margin_x : 0;
    const std::uint32_t height = image.height > margin_y ? image.height - margin_y : 0;
    std::vector<std::uint8_t> cropped(static_cast<std::size_t>(width) * height * 4);
    for (std::uint32_t y = 0; y < height; ++y) {
        const std::size_t from =
            ((static_cast<std::size_t>(y) + margin_y) * image.width + margin_x) * 4;
        std::memcpy(
            cropped.data() + static_cast<std::size_t>(y) * width * 4,
            image.pixels.data() + from,
            static_cast<std::size_t>(width) * 4);
    }
    image.pixels = std::move(cropped);
    image.width = width;
    image.height = height;
}

std::shared_ptr<RenderShared> make_render_shared(ui::RepaintHandle repaint, BatchRenderer renderer) {
    auto shared = std::make_shared<RenderShared>();
    shared->repaint = std::move(repaint);
    shared->renderer = std::move(renderer);
    return shared;
}

void render_worker_main(const std::shared_ptr<RenderShared>& shared_ptr) {
    RenderShared& shared = *shared_ptr;
    for (;;) {
        std::unique_lock lock(shared.mutex);
        shared.work.wait(lock, [&] {
            return shared.stop || (shared.document.has_value() && !shared.queue.empty());
        });
        if (shared.stop) {
            return;
        }
        // Own references: the document may be replaced while this renders.
        const RenderHandles document = *shared.document;
        const std::vector<TextureKey> batch = pop_render_batch(shared.queue);
        shared.in_work = batch;
        const std::uint64_t generation = shared.generation;
        const BatchRender render = describe_batch(batch, document, shared.page_tone);
        lock.unlock();

        auto payloads =
            batch_payloads(batch, run_renderer(shared.renderer, document, render));

        lock.lock();
        shared.in_work.clear();
        bool wake = false;
        if (shared.generation == generation && !shared.stop) {
            wake = shared.results.empty() && !payloads.empty();
            for (std::size_t i = 0; i < payloads.size(); ++i) {
                shared.results.push_back(
                    RenderResult{std::move(payloads[i]), batch[i], generation});
            }
            shared.waking = wake;
        } else {
            shared.waking = false;
        }
        if (!shared.waking && render_thread_idle(shared)) {
            shared.idle.notify_all();
        }
        lock.unlock();
        if (wake) {
            shared.repaint.request_repaint();
            lock.lock();
            shared.waking = false;
            if (render_thread_idle(shared)) {
                shared.idle.notify_all();
            }
            lock.unlock();
        }
        std::this_thread::yield();
    }
}

void set_render_worker_document(
    RenderShared& shared, std::optional<RenderHandles> document, std::uint64_t generation) {
    std::optional<RenderHandles> old;
    {
        const std::lock_guard lock(shared.mutex);
        shared.generation = generation;
        shared.queue.clear();
        shared.results.clear();
        old = std::exchange(shared.document, std::move(document));
        if (render_thread_idle(shared)) {
            shared.idle.notify_all();
        }
    }
    old.reset();
    shared.work.notify_all();
}

void stop_render_worker(RenderShared& shared) {
    std::optional<RenderHandles> old;
    {
        const std::lock_guard lock(shared.mutex);
        shared.stop = true;
        shared.queue.clear();
        old = std::exchange(shared.document, std::nullopt);
    }
    old.reset();
    shared.work.notify_all();
}

void set_render_worker_tone(RenderShared& shared, std::uint8_t tone) {
    const std::lock_guard lock(shared.mutex);
    shared.page_tone = tone;
}

void replace_render_queue(
    RenderShared& shared, std::uint64_t generation, const std::vector<TextureKey>& sorted_keys) {
    {
        const std::lock_guard lock(shared.mutex);
        if (shared.generation == generation) {
            std::deque<TextureKey> queue;
            if (shared.document.has_value()) {
                const auto waiting = [&](const TextureKey& key) {
                    return std::find(shared.in_work.begin(), shared.in_work.end(), key) !=
                               shared.in_work.end() ||
                           std::any_of(
                               shared.results.begin(),
                               shared.results.end(),
                               [&](const RenderResult& r) { return r.key == key; }) ||
                           std::find(queue.begin(), queue.end(), key) != queue.end();
                };
                for (const TextureKey& key : sorted_keys) {
                    if (!waiting(key)) {
                        queue.push_back(key);
                    }
                }
            }
            shared.queue = std::move(queue);
            if (render_thread_idle(shared)) {
                shared.idle.notify_all();
            }
        }
    }
    shared.work.notify_all();
}

std::vector<RenderResult> take_render_results(RenderShared& shared) {
    const std::lock_guard lock(shared.mutex);
    return std::exchange(shared.results, {});
}

bool wait_render_worker_idle(RenderShared& shared, std::chrono::milliseconds timeout) {
    std::unique_lock lock(shared.mutex);
    return shared.idle.wait_for(lock, timeout, [&] { return render_thread_idle(shared); });
}

RenderWorker::~RenderWorker() {
    if (shared_) {
        stop_render_worker(*shared_);
    }
    if (thread_.joinable()) {
        thread_.join();
    }
}

std::expected<std::unique_ptr<RenderWorker>, std::string>
spawn_render_worker(ui::RepaintHandle repaint, BatchRenderer renderer) {
    auto shared = make_render_shared(std::move(repaint), std::move(renderer));
    auto thread = core::support::spawn_named(
        "rendu des pages", [shared] { render_worker_main(shared); });
    if (!thread) {
        return std::unexpected(std::move(thread.error()));
    }
    return std::make_unique<RenderWorker>(std::move(shared), std::move(*thread));
}

} // namespace quorvane::app::render_worker
