// The page-image cache of a tab (or of a column of the compare window): turns
// a request for page N at a width into a texture of the toolkit, asks the
// render thread for what it lacks, uploads what the thread has finished,
// keeps stale and fallback images on screen while fresh ones are made,
// remembers failed renders so that they are not retried every frame, and
// bounds the memory that page images hold. Pages shown wider than a
// whole-page texture may be are drawn from 512 × 512 tiles.
//
// Driven frame by frame on the interface thread: lookups during the frame
// (each also records what is missing), drawing, then texture_cache_end_frame
// once, which hands the frame's requests to the render thread and evicts.
#pragma once

#include "app/src/render_worker/render_worker.hpp"
#include "app/src/textures/texture_key.hpp"
#include "app/src/ui/repaint.hpp"
#include "app/src/ui/textures.hpp"
#include "app/src/ui/types.hpp"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

namespace quorvane::core::engine {
struct OpenDocumentCore;
}

namespace quorvane::app::ui {
class Context;
class Painter;
} // namespace quorvane::app::ui

namespace quorvane::app::textures {

// Priorities of requests, lower served first.
inline constexpr std::uint8_t priority_shown = 0;
inline constexpr std::uint8_t priority_tile = 1;
inline constexpr std::uint8_t priority_ahead = 2;
inline constexpr std::uint8_t priority_thumbnail = 3;

// The widest whole-page texture, and the widest page that tiles serve.
inline constexpr std::uint32_t max_whole_page_width = 2048;
inline constexpr std::uint32_t max_tiled_page_width = 16384;
inline constexpr std::uint64_t default_texture_budget = 64ull << 20;
// Textures and settle records unused for more frames than this go.
inline constexpr std::uint64_t unused_frames_limit = 120;
// Page-image bytes turned into textures in one frame: a frame that uploads
// several whole pages at once stalls the interface (the software renderer
// copies every byte), so what is over waits for the next frames while the
// page shows its fallback. One image always goes, however large.
inline constexpr std::uint64_t default_upload_budget = 8ull << 20;
// How long the same exact width must be asked before it is rendered.
inline constexpr double width_settle_seconds = 0.04;

struct RenderRequest {
    std::uint8_t priority = priority_shown;
    TextureKey key{};
};

struct TextureEntry {
    ui::TextureHandle texture{}; // dropping the last handle frees the texture
    std::uint64_t byte_size = 0;
    std::uint64_t last_used = 0;
    bool stale = false; // the page changed since this image was made
};

struct TextureLookup {
    enum class State : std::uint8_t { Ready, Missing, Failed };
    State state = State::Missing;
    // Ready: the asked texture; Missing: a fallback of the same page at
    // another width, when there is one.
    std::optional<TextureEntry> entry{};
};

struct TileDraw {
    ui::Rect rect{}; // points on the screen
    ui::TextureId texture{};
};

// The lists that a frame fills; the previous frame's stay readable.
struct FrameLists {
    std::vector<std::pair<std::uint64_t, ui::TextureId>> drawn{};
    std::vector<std::uint64_t> requested{};
    std::vector<std::uint64_t> failed{};
    std::vector<std::uint64_t> probed{};
    std::vector<std::uint64_t> settling{};
};

struct SettleRecord {
    double first_time = 0.0; // toolkit input clock, seconds
    std::uint64_t last_frame = 0;
};

struct TextureCache {
    TextureCache();
    TextureCache(TextureCache&&) noexcept;
    TextureCache& operator=(TextureCache&&) noexcept;
    ~TextureCache();

    std::vector<RenderRequest> pending{};
    FrameLists current{};
    FrameLists previous{};
    std::vector<std::uint64_t> awaiting_refresh{};
    std::vector<std::uint64_t> refreshed{};
    std::unordered_map<TextureKey, TextureEntry, TextureKeyHash> textures{};
    std::unordered_map<TextureKey, std::string, TextureKeyHash> failures{};
    // (page, thumbnail, exact width) → when that width was first asked.
    std::map<std::tuple<std::uint64_t, bool, std::uint32_t>, SettleRecord> settle_records{};
    std::uint64_t byte_count = 0;
    std::uint64_t byte_budget = default_texture_budget;
    std::uint64_t frame = 0;
    std::uint64_t generation = 0;
    std::optional<render_worker::RenderHandles> document{};
    std::unique_ptr<render_worker::RenderWorker> worker{};
    std::optional<ui::RepaintHandle> repaint{};
    bool taken_this_frame = false;
    // Finished renders taken from the render thread but not yet uploaded,
    // in posting order; and how many bytes a frame may upload.
    std::vector<render_worker::RenderResult> waiting_uploads{};
    std::uint64_t upload_budget = default_upload_budget;
    std::uint8_t page_tone = render_worker::no_page_tone;
    // How the render thread renders; the engine unless a test gives another.
    render_worker::BatchRenderer renderer = render_worker::render_batch_with_engine;
};

// ---- width conversions
// Rounded half away from zero, clamped to [1, 2^32), saturating; 1 when not finite.
std::uint32_t whole_width(float width);
// ceil(max(width, 1)) rounded up to a multiple of 64 (saturating).
std::uint32_t bucket_width(float width);
// floor((max_side − 1) / max(aspect, 2^-23)), at least 1.
std::uint32_t texture_width_limit(std::uint32_t max_side, float aspect);

// Starts the render thread once and keeps the cache's document in step with
// `document` (a changed document clears the cache).
void start_render_worker(
    TextureCache& cache, ui::Context& ctx, const core::engine::OpenDocumentCore& document);

// Takes the render thread's finished results and turns them into textures,
// up to the upload budget (at least one image; the rest in later frames,
// with a repaint asked for them); only the first call of a frame does
// anything.
void texture_cache_upload(TextureCache& cache, ui::Context& ctx);

// The width-settling test: true when the exact width is to be used now.
bool texture_cache_lookup(
    TextureCache& cache,
    ui::Context& ctx,
    std::uint64_t page,
    bool thumbnail,
    bool record,
    float width);

// The lookup proper: Ready, Missing with an optional fallback, or Failed.
TextureLookup
texture_cache_mark_used(TextureCache& cache, const TextureKey& key, std::uint8_t priority, bool record);

bool texture_cache_failed(const TextureCache& cache, const TextureKey& key);

// The whole-page texture of a page at `width` pixels (aspect = height / width).
TextureLookup page_texture_for_width(
    TextureCache& cache,
    ui::Context& ctx,
    const core::engine::OpenDocumentCore& document,
    std::uint64_t page,
    std::uint8_t priority,
    float width,
    float aspect);

// Answers only for a settled exact width; records and requests nothing
// before the width has settled.
TextureLookup page_texture_for_width_exact(
    TextureCache& cache,
    ui::Context& ctx,
    const core::engine::OpenDocumentCore& document,
    std::uint64_t page,
    std::uint8_t priority,
    float width,
    float aspect);

// The tiles to draw over a page too wide for one texture (rectangles in
// points); empty when no tiling applies.
std::vector<TileDraw> request_page_tiles(
    TextureCache& cache,
    ui::Context& ctx,
    const core::engine::OpenDocumentCore& document,
    std::uint64_t page,
    ui::Rect page_rect,
    ui::Rect clip_rect);

// Hands the frame's requests to the render thread, evicts by age and budget,
// exchanges the frame lists and advances the frame number.
void texture_cache_end_frame(TextureCache& cache);

// Drops every texture, failure and settle record, empties the requests,
// both refresh lists and the frame lists, zeroes the byte count and advances
// the generation: renders still on their way are skipped at upload.
void reset_texture_cache(TextureCache& cache);

// Old page index → new page index, or none for a page that is gone or must
// be drawn anew.
using PageMap = std::vector<std::optional<std::uint64_t>>;

// After the document's pages changed: every texture of a page the map keeps
// moves to the page's new index (image, size, last use and stale flag kept);
// every other texture is freed. Failures, requests and refresh lists are
// dropped, the generation advances, the render thread gets the document
// again under it, and a repaint is asked for.
void texture_cache_follow_pages(TextureCache& cache, const PageMap& page_map);

// After the document was replaced: every texture goes, the cache forgets
// its document and the render thread is left without one; the next lookup
// hands the current document over again.
void texture_cache_forget_document(TextureCache& cache);

// Marks the pages' textures stale (they stay drawn until fresh ones come),
// forgets their failures, empties the requests, adds them to the
// awaiting-refresh list, advances the generation and hands the document to
// the render thread again.
void texture_cache_invalidate_pages(TextureCache& cache, const std::vector<std::uint64_t>& pages);

// A new page tone: every texture stale, failures forgotten, requests dropped,
// the generation advanced and the document handed over again.
void texture_cache_set_page_tone(TextureCache& cache, std::uint8_t tone);

// Stops the render thread (joined) and drops every texture: what a tab does
// when it stops being the active one.
void texture_cache_release(TextureCache& cache);

// The open three-quarter circle drawn where a page image is missing.
void paint_page_placeholder_mark(ui::Painter& painter, ui::Rect rect);

} // namespace quorvane::app::textures
