#include "app/src/ui/gfx/texture_pool.hpp"

#include <iterator>

namespace quorvane::app::ui::gfx {

namespace {

std::uint64_t bytes_of(const PooledTexture& texture) {
    return static_cast<std::uint64_t>(texture.width) * texture.height * 4;
}

} // namespace

std::optional<TextureId>
take_pooled_texture(TexturePool& pool, std::uint32_t width, std::uint32_t height, const TextureOptions& options) {
    for (auto it = pool.kept.rbegin(); it != pool.kept.rend(); ++it) {
        if (it->width == width && it->height == height && it->options == options) {
            const TextureId id = it->id;
            pool.bytes -= bytes_of(*it);
            pool.kept.erase(std::next(it).base());
            return id;
        }
    }
    return std::nullopt;
}

std::vector<TextureId> keep_pooled_texture(TexturePool& pool, const PooledTexture& texture) {
    std::vector<TextureId> gone;
    if (bytes_of(texture) > pool.budget) {
        gone.push_back(texture.id);
        return gone;
    }
    pool.kept.push_back(texture);
    pool.bytes += bytes_of(texture);
    while (pool.bytes > pool.budget) {
        gone.push_back(pool.kept.front().id);
        pool.bytes -= bytes_of(pool.kept.front());
        pool.kept.pop_front();
    }
    return gone;
}

} // namespace quorvane::app::ui::gfx
