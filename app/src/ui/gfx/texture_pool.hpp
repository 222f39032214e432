// Storage of textures whose last handle went, kept for the next upload of the
// same size and options. Such an upload only copies pixels into storage that
// exists: on the software renderer a new texture is a fresh mapping of memory,
// faulted in page by page and given back when the texture goes, and the page
// view shows page images of one size after another while it scrolls. Values
// only: the OpenGL back-end creates and deletes the textures.
#pragma once

#include "app/src/ui/shapes.hpp"
#include "app/src/ui/textures.hpp"

#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

namespace quorvane::app::ui::gfx {

// 32 MiB of pixels: a few whole pages and a screen of tiles.
inline constexpr std::uint64_t texture_pool_budget = 33'554'432;

struct PooledTexture {
    TextureId id{};
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    TextureOptions options{};
};

struct TexturePool {
    std::deque<PooledTexture> kept{}; // oldest first
    std::uint64_t bytes = 0;          // width × height × 4 of every kept texture
    std::uint64_t budget = texture_pool_budget;
};

// A kept texture of exactly this size and these options, the most recently
// kept first; none when there is none.
[[nodiscard]] std::optional<TextureId>
take_pooled_texture(TexturePool& pool, std::uint32_t width, std::uint32_t height, const TextureOptions& options);

// Keeps a texture whose last handle went. Answers the textures to delete: the
// oldest kept ones while the pool is over its budget, or this one itself when
// it alone is larger than the budget.
[[nodiscard]] std::vector<TextureId> keep_pooled_texture(TexturePool& pool, const PooledTexture& texture);

} // namespace quorvane::app::ui::gfx
