#include "app/src/textures/texture_cache.hpp"

#include "app/src/ui/context.hpp"
#include "app/src/ui/painter.hpp"
#include "core/src/engine/open_document_core.hpp"
#include "core/src/forms/form_caches.hpp"
#include "core/src/support/logging.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <utility>

namespace quorvane::app::textures {

namespace {

constexpr float smallest_aspect = 1.1920929e-7f;
constexpr std::uint8_t form_layer_undecided = 0;

std::uint32_t saturating_u32(double value) {
    if (!(value > 0.0)) {
        return 0;
    }
    if (value >= 4294967295.0) {
        return std::numeric_limits<std::uint32_t>::max();
    }
    return static_cast<std::uint32_t>(value);
}

template <class T>
void push_unique(std::vector<T>& list, const T& value) {
    if (std::find(list.begin(), list.end(), value) == list.end()) {
        list.push_back(value);
    }
}

bool pending_holds(const TextureCache& cache, const TextureKey& key) {
    return std::any_of(cache.pending.begin(), cache.pending.end(), [&](const RenderRequest& r) {
        return r.key == key;
    });
}

// A render taken but not uploaded yet comes in a later frame: asking again
// would render it twice.
bool upload_waiting(const TextureCache& cache, const TextureKey& key) {
    return std::any_of(cache.waiting_uploads.begin(), cache.waiting_uploads.end(), [&](const auto& r) {
        return r.key == key && r.generation == cache.generation;
    });
}

void request_render(TextureCache& cache, const TextureKey& key, std::uint8_t priority) {
    if (!pending_holds(cache, key) && !upload_waiting(cache, key)) {
        cache.pending.push_back(RenderRequest{priority, key});
    }
}

void remove_texture(TextureCache& cache, const TextureKey& key) {
    const auto it = cache.textures.find(key);
    if (it != cache.textures.end()) {
        cache.byte_count -= std::min(cache.byte_count, it->second.byte_size);
        cache.textures.erase(it);
    }
}

std::string texture_name(const TextureKey& key) {
    if (key.is_tile()) {
        return fmt::format("page-{}-{}-{}-{}", key.page, key.width, key.column, key.row);
    }
    return fmt::format("page-{}-{}", key.page, key.width);
}

// A fresh whole-page image replaces every stale image of its page, tiles
// included, and ends the page's wait for a refresh.
void retire_stale_images_of_page(TextureCache& cache, std::uint64_t page) {
    if (const auto at = std::find(cache.awaiting_refresh.begin(), cache.awaiting_refresh.end(), page);
        at != cache.awaiting_refresh.end()) {
        cache.awaiting_refresh.erase(at);
        cache.refreshed.push_back(page);
    }
    for (auto it = cache.textures.begin(); it != cache.textures.end();) {
        if (it->first.page == page && it->second.stale) {
            cache.byte_count -= std::min(cache.byte_count, it->second.byte_size);
            it = cache.textures.erase(it);
        } else {
            ++it;
        }
    }
}

void store_uploaded_image(
    TextureCache& cache, ui::Context& ctx, const TextureKey& key, render_worker::RenderedImage& image) {
    ui::ColorImage color{image.width, image.height, std::move(image.rgba)};
    auto handle = ctx.load_texture(
        texture_name(key),
        color,
        ui::TextureOptions{
            ui::TextureOptions::Filter::Linear,
            ui::TextureOptions::Filter::Linear,
            ui::TextureOptions::Wrap::Clamp,
            false});
    if (!handle) {
        const std::string text = "texture refusée par le processeur graphique";
        core::support::logger("quorvane_app::textures")
            ->warn("rendu de la page {} impossible : {}", key.page + 1, text);
        cache.failures[key] = text;
        return;
    }
    if (!key.is_tile()) {
        retire_stale_images_of_page(cache, key.page);
    }
    TextureEntry entry;
    entry.byte_size = static_cast<std::uint64_t>(image.width) * image.height * 4;
    entry.texture = std::move(*handle);
    entry.last_used = cache.frame;
    remove_texture(cache, key); // frees the image it replaces
    cache.byte_count += entry.byte_size;
    cache.textures.emplace(key, std::move(entry));
}

void evict_textures(TextureCache& cache, std::uint64_t frame) {
    for (auto it = cache.textures.begin(); it != cache.textures.end();) {
        if (it->second.last_used + unused_frames_limit < frame) {
            cache.byte_count -= std::min(cache.byte_count, it->second.byte_size);
            it = cache.textures.erase(it);
        } else {
            ++it;
        }
    }
    if (cache.byte_count <= cache.byte_budget) {
        return;
    }
    std::vector<std::pair<std::uint64_t, TextureKey>> candidates;
    for (const auto& [key, entry] : cache.textures) {
        if (entry.last_used != frame) {
            candidates.emplace_back(entry.last_used, key);
        }
    }
    std::stable_sort(candidates.begin(), candidates.end(), [](const auto& a, const auto& b) {
        return a.first < b.first;
    });
    for (const auto& candidate : candidates) {
        if (cache.byte_count <= cache.byte_budget) {
            break;
        }
        remove_texture(cache, candidate.second);
    }
}

void request_repaint(const TextureCache& cache) {
    if (cache.repaint) {
        cache.repaint->request_repaint();
    }
}

void hand_document_to_worker(TextureCache& cache) {
    if (cache.worker) {
        render_worker::set_render_worker_document(
            cache.worker->shared(), cache.document, cache.generation);
    }
}

} // namespace

TextureCache::TextureCache() = default;
TextureCache::TextureCache(TextureCache&&) noexcept = default;
TextureCache& TextureCache::operator=(TextureCache&&) noexcept = default;
TextureCache::~TextureCache() = default;

std::uint32_t whole_width(float width) {
    if (!std::isfinite(width)) {
        return 1;
    }
    const double rounded = std::round(static_cast<double>(width));
    return std::max<std::uint32_t>(1, saturating_u32(rounded));
}

std::uint32_t bucket_width(float width) {
    const std::uint32_t ceiling = saturating_u32(std::ceil(std::fmax(static_cast<double>(width), 1.0)));
    constexpr std::uint32_t step = 64;
    if (ceiling > std::numeric_limits<std::uint32_t>::max() - (step - 1)) {
        return std::numeric_limits<std::uint32_t>::max();
    }
    return (ceiling + step - 1) / step * step;
}

std::uint32_t texture_width_limit(std::uint32_t max_side, float aspect) {
    const double side = max_side > 0 ? static_cast<double>(max_side - 1) : 0.0;
    const double a = std::fmax(static_cast<double>(aspect), static_cast<double>(smallest_aspect));
    return std::max<std::uint32_t>(1, saturating_u32(std::floor(side / a)));
}

void start_render_worker(
    TextureCache& cache, ui::Context& ctx, const core::engine::OpenDocumentCore& document) {
    if (!cache.worker) {
        auto worker = render_worker::spawn_render_worker(ctx.repaint_handle(), cache.renderer);
        if (!worker) {
            core::support::logger("quorvane_app::textures")
                ->error("impossible de créer le thread de rendu : {}", worker.error());
        } else {
            cache.worker = std::move(*worker);
            render_worker::set_render_worker_tone(cache.worker->shared(), cache.page_tone);
            if (cache.document) {
                hand_document_to_worker(cache);
            }
            cache.repaint = ctx.repaint_handle();
        }
    }
    if (document.form_layer_state &&
        document.form_layer_state->load() == form_layer_undecided) {
        (void)core::forms::form_rendering_enabled(document);
    }
    if (!cache.document || cache.document->identity() != document.engine_document.get()) {
        reset_texture_cache(cache);
        cache.document = render_worker::render_handles_of(document);
        hand_document_to_worker(cache);
    }
}

void texture_cache_upload(TextureCache& cache, ui::Context& ctx) {
    if (cache.taken_this_frame) {
        return;
    }
    cache.taken_this_frame = true;
    if (!cache.worker || !cache.repaint) {
        return;
    }
    auto taken = render_worker::take_render_results(cache.worker->shared());
    std::vector<render_worker::RenderResult>& waiting = cache.waiting_uploads;
    waiting.insert(waiting.end(), std::make_move_iterator(taken.begin()), std::make_move_iterator(taken.end()));
    std::uint64_t uploaded = 0;
    std::size_t done = 0;
    for (; done < waiting.size(); ++done) {
        render_worker::RenderResult& result = waiting[done];
        if (result.generation != cache.generation) {
            continue;
        }
        if (auto* error = std::get_if<std::string>(&result.payload)) {
            core::support::logger("quorvane_app::textures")
                ->warn("rendu de la page {} impossible : {}", result.key.page + 1, *error);
            cache.failures[result.key] = std::move(*error);
            continue;
        }
        auto& image = std::get<render_worker::RenderedImage>(result.payload);
        const std::uint64_t bytes = static_cast<std::uint64_t>(image.width) * image.height * 4;
        if (uploaded > 0 && uploaded + bytes > cache.upload_budget) {
            break;
        }
        uploaded += bytes;
        store_uploaded_image(cache, ctx, result.key, image);
    }
    waiting.erase(waiting.begin(), waiting.begin() + static_cast<std::ptrdiff_t>(done));
    if (!waiting.empty()) {
        ctx.request_repaint();
    }
}

bool texture_cache_lookup(
    TextureCache& cache,
    ui::Context& ctx,
    std::uint64_t page,
    bool thumbnail,
    bool record,
    float width) {
    const std::uint32_t w = whole_width(width);
    const double now = ctx.input().time;
    const auto [it, inserted] =
        cache.settle_records.try_emplace({page, thumbnail, w}, SettleRecord{now, cache.frame});
    if (!inserted && it->second.last_frame + 1 < cache.frame) {
        it->second.first_time = now;
    }
    it->second.last_frame = cache.frame;
    const double elapsed = now - it->second.first_time;
    if (elapsed >= width_settle_seconds) {
        return true;
    }
    bool any_whole = false;
    for (const auto& [key, entry] : cache.textures) {
        if (key.page != page || key.is_tile()) {
            continue;
        }
        any_whole = true;
        if (key.width == std::min(w, max_whole_page_width) && !entry.stale) {
            return true;
        }
    }
    if (!any_whole) {
        return true;
    }
    if (record) {
        push_unique(cache.current.settling, page);
    }
    ctx.request_repaint_after_secs(std::max(width_settle_seconds - elapsed, 0.001));
    return false;
}

TextureLookup
texture_cache_mark_used(TextureCache& cache, const TextureKey& key, std::uint8_t priority, bool record) {
    if (const auto it = cache.textures.find(key); it != cache.textures.end() && !it->second.stale) {
        it->second.last_used = cache.frame;
        if (record) {
            cache.current.drawn.emplace_back(key.page, it->second.texture.id());
        }
        return TextureLookup{TextureLookup::State::Ready, it->second};
    }
    if (cache.failures.contains(key)) {
        if (record) {
            cache.current.failed.push_back(key.page);
        }
        return TextureLookup{TextureLookup::State::Failed, std::nullopt};
    }
    request_render(cache, key, priority);
    if (!record) {
        cache.current.probed.push_back(key.page);
        return TextureLookup{TextureLookup::State::Missing, std::nullopt};
    }
    cache.current.requested.push_back(key.page);
    TextureEntry* fallback = nullptr;
    std::uint64_t best = std::numeric_limits<std::uint64_t>::max();
    for (auto& [other, entry] : cache.textures) {
        if (other.page != key.page || other.is_tile()) {
            continue;
        }
        const std::uint64_t distance = other.width > key.width
                                           ? std::uint64_t{other.width} - key.width
                                           : std::uint64_t{key.width} - other.width;
        if (distance < best) {
            best = distance;
            fallback = &entry;
        }
    }
    if (fallback == nullptr) {
        return TextureLookup{TextureLookup::State::Missing, std::nullopt};
    }
    fallback->last_used = cache.frame;
    return TextureLookup{TextureLookup::State::Missing, *fallback};
}

bool texture_cache_failed(const TextureCache& cache, const TextureKey& key) {
    return cache.failures.contains(key);
}

namespace {

// The whole-page key for a width: never wider than 2048 pixels nor taller
// than the largest texture side.
TextureKey whole_page_key(const ui::Context& ctx, std::uint64_t page, std::uint32_t width, float aspect) {
    return TextureKey::whole_page(
        page, std::min({texture_width_limit(ctx.max_texture_side(), aspect), width, max_whole_page_width}));
}

} // namespace

TextureLookup page_texture_for_width(
    TextureCache& cache,
    ui::Context& ctx,
    const core::engine::OpenDocumentCore& document,
    std::uint64_t page,
    std::uint8_t priority,
    float width,
    float aspect) {
    start_render_worker(cache, ctx, document);
    const bool exact =
        texture_cache_lookup(cache, ctx, page, priority == priority_thumbnail, true, width);
    const std::uint32_t w =
        exact ? whole_width(width) : std::min(bucket_width(width), max_whole_page_width);
    const TextureKey key = whole_page_key(ctx, page, w, aspect);
    texture_cache_upload(cache, ctx);
    return texture_cache_mark_used(cache, key, priority, true);
}

TextureLookup page_texture_for_width_exact(
    TextureCache& cache,
    ui::Context& ctx,
    const core::engine::OpenDocumentCore& document,
    std::uint64_t page,
    std::uint8_t priority,
    float width,
    float aspect) {
    start_render_worker(cache, ctx, document);
    if (!texture_cache_lookup(cache, ctx, page, priority == priority_thumbnail, false, width)) {
        return TextureLookup{TextureLookup::State::Missing, std::nullopt};
    }
    const TextureKey key = whole_page_key(ctx, page, whole_width(width), aspect);
    texture_cache_upload(cache, ctx);
    return texture_cache_mark_used(cache, key, priority, false);
}

std::vector<TileDraw> request_page_tiles(
    TextureCache& cache,
    ui::Context& ctx,
    const core::engine::OpenDocumentCore& document,
    std::uint64_t page,
    ui::Rect page_rect,
    ui::Rect clip_rect) {
    std::vector<TileDraw> tiles;
    const float ppp = ctx.pixels_per_point();
    const float page_w = page_rect.width();
    if (!(page_w > 0.0f)) {
        return tiles;
    }
    const ui::Rect visible = page_rect.intersect(clip_rect);
    if (!(visible.width() > 0.0f) || !(visible.height() > 0.0f)) {
        return tiles;
    }
    const std::uint32_t whole = std::min(
        texture_width_limit(ctx.max_texture_side(), page_rect.height() / page_w),
        max_whole_page_width);
    const float px = page_w * ppp;
    if (whole_width(px) <= whole) {
        return tiles;
    }
    start_render_worker(cache, ctx, document);
    texture_cache_upload(cache, ctx);
    const bool exact = texture_cache_lookup(cache, ctx, page, false, true, px);
    const std::uint32_t tw = std::min(exact ? whole_width(px) : bucket_width(px), max_tiled_page_width);
    if (tw <= whole) {
        return tiles;
    }
    const float s = static_cast<float>(tw) / page_w;
    const auto th = static_cast<std::uint32_t>(
        std::round(static_cast<double>(page_rect.height()) * tw / page_w));
    const std::uint32_t last_column = (tw - 1) / tile_side;
    const std::uint32_t last_row = th == 0 ? 0 : (th - 1) / tile_side;
    const auto cell = [&](float offset, std::uint32_t last) {
        const float scaled = std::max(0.0f, offset * s);
        return std::min(saturating_u32(std::trunc(scaled)) / tile_side, last);
    };
    const std::uint32_t first_col = cell(visible.left() - page_rect.left(), last_column);
    const std::uint32_t end_col = cell(visible.right() - page_rect.left(), last_column);
    const std::uint32_t first_row = cell(visible.top() - page_rect.top(), last_row);
    const std::uint32_t end_row = cell(visible.bottom() - page_rect.top(), last_row);
    if (end_col < first_col || end_row < first_row) {
        return tiles;
    }
    bool missing = false;
    for (std::uint32_t row = first_row; row <= end_row; ++row) {
        for (std::uint32_t column = first_col; column <= end_col; ++column) {
            const TextureKey key = TextureKey::tile(page, tw, column, row);
            if (const auto it = cache.textures.find(key); it != cache.textures.end()) {
                TextureEntry& entry = it->second;
                entry.last_used = cache.frame;
                const ui::Vec2 origin{
                    page_rect.left() + static_cast<float>(column * tile_side) / s,
                    page_rect.top() + static_cast<float>(row * tile_side) / s};
                tiles.push_back(TileDraw{
                    ui::Rect::from_min_size(origin, entry.texture.size_vec2() / s),
                    entry.texture.id()});
                if (entry.stale) {
                    request_render(cache, key, priority_tile);
                    missing = true;
                }
            } else if (!cache.failures.contains(key)) {
                request_render(cache, key, priority_tile);
                missing = true;
            }
        }
    }
    if (missing) {
        push_unique(cache.current.requested, page);
    }
    return tiles;
}

void texture_cache_end_frame(TextureCache& cache) {
    const std::uint64_t frame = cache.frame;
    if (cache.worker) {
        std::stable_sort(cache.pending.begin(), cache.pending.end(), [](const auto& a, const auto& b) {
            return a.priority < b.priority;
        });
        std::vector<TextureKey> keys;
        keys.reserve(cache.pending.size());
        for (const RenderRequest& request : cache.pending) {
            keys.push_back(request.key);
        }
        render_worker::replace_render_queue(cache.worker->shared(), cache.generation, keys);
    }
    cache.pending.clear();
    std::erase_if(cache.settle_records, [&](const auto& record) {
        return record.second.last_frame + unused_frames_limit < frame;
    });
    evict_textures(cache, frame);
    std::swap(cache.current, cache.previous);
    cache.current = FrameLists{};
    cache.taken_this_frame = false;
    ++cache.frame;
}

void reset_texture_cache(TextureCache& cache) {
    cache.textures.clear();
    cache.waiting_uploads.clear();
    cache.failures.clear();
    cache.settle_records.clear();
    cache.pending.clear();
    cache.awaiting_refresh.clear();
    cache.refreshed.clear();
    cache.current = FrameLists{};
    cache.previous = FrameLists{};
    cache.byte_count = 0;
    ++cache.generation;
    // The render thread tags its results with the generation it was given:
    // without the new one, every later render would be skipped at upload.
    hand_document_to_worker(cache);
}

void texture_cache_follow_pages(TextureCache& cache, const PageMap& page_map) {
    cache.awaiting_refresh.clear();
    cache.refreshed.clear();
    ++cache.generation;
    cache.failures.clear();
    cache.pending.clear();
    auto old = std::exchange(cache.textures, {});
    cache.byte_count = 0;
    for (auto& [key, entry] : old) {
        if (key.page >= page_map.size() || !page_map[key.page]) {
            continue; // its texture is freed with `old`
        }
        TextureKey moved = key;
        moved.page = *page_map[key.page];
        cache.byte_count += entry.byte_size;
        cache.textures.insert_or_assign(moved, std::move(entry));
    }
    hand_document_to_worker(cache);
    request_repaint(cache);
}

void texture_cache_forget_document(TextureCache& cache) {
    reset_texture_cache(cache);
    cache.document.reset();
    hand_document_to_worker(cache);
    request_repaint(cache);
}

void texture_cache_invalidate_pages(TextureCache& cache, const std::vector<std::uint64_t>& pages) {
    ++cache.generation;
    const auto listed = [&](std::uint64_t page) {
        return std::find(pages.begin(), pages.end(), page) != pages.end();
    };
    std::erase_if(cache.failures, [&](const auto& failure) { return listed(failure.first.page); });
    cache.pending.clear();
    for (auto& [key, entry] : cache.textures) {
        if (listed(key.page)) {
            entry.stale = true;
        }
    }
    for (const std::uint64_t page : pages) {
        push_unique(cache.awaiting_refresh, page);
    }
    hand_document_to_worker(cache);
    request_repaint(cache);
}

void texture_cache_set_page_tone(TextureCache& cache, std::uint8_t tone) {
    cache.page_tone = tone;
    if (cache.worker) {
        render_worker::set_render_worker_tone(cache.worker->shared(), tone);
    }
    ++cache.generation;
    cache.failures.clear();
    cache.pending.clear();
    for (auto& [key, entry] : cache.textures) {
        entry.stale = true;
    }
    hand_document_to_worker(cache);
}

void texture_cache_release(TextureCache& cache) {
    cache.worker.reset();
    reset_texture_cache(cache);
    cache.document.reset();
}

void paint_page_placeholder_mark(ui::Painter& painter, ui::Rect rect) {
    const float r = std::clamp(std::min(rect.width(), rect.height()) * 0.08f, 4.0f, 14.0f);
    const ui::Vec2 c = rect.center();
    std::vector<ui::Vec2> points;
    points.reserve(25);
    constexpr float degree = std::numbers::pi_v<float> / 180.0f;
    for (int k = 0; k < 24; ++k) {
        const float t = (45.0f + static_cast<float>(k) * 11.25f) * degree;
        points.push_back(c + ui::Vec2{std::cos(t), std::sin(t)} * r);
    }
    const float end = -45.0f * degree;
    points.push_back(c + ui::Vec2{std::cos(end), std::sin(end)} * r);
    painter.polyline(points, ui::Stroke{std::max(r / 5.0f, 1.5f), ui::Color32::gray(200)});
}

} // namespace quorvane::app::textures
