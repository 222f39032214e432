// What names one page image of a texture cache: a whole page at a width, or
// one 512 × 512 tile of the page rendered at a width. The render thread
// works on the same keys.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

namespace quorvane::app::textures {

// The side of a tile in pixels.
inline constexpr std::uint32_t tile_side = 512;

enum class TextureKind : std::uint8_t { WholePage, Tile };

struct TextureKey {
    std::uint64_t page = 0;
    // The width of the whole page as rendered (for a tile: the width at which
    // the tile grid was cut).
    std::uint32_t width = 0;
    TextureKind kind = TextureKind::WholePage;
    std::uint32_t column = 0; // tiles only
    std::uint32_t row = 0;    // tiles only

    [[nodiscard]] static TextureKey whole_page(std::uint64_t page, std::uint32_t width) {
        return {page, width, TextureKind::WholePage, 0, 0};
    }
    [[nodiscard]] static TextureKey
    tile(std::uint64_t page, std::uint32_t width, std::uint32_t column, std::uint32_t row) {
        return {page, width, TextureKind::Tile, column, row};
    }
    [[nodiscard]] bool is_tile() const { return kind == TextureKind::Tile; }

    // Column and row only count for tiles.
    friend bool operator==(const TextureKey& a, const TextureKey& b) {
        if (a.page != b.page || a.width != b.width || a.kind != b.kind) {
            return false;
        }
        return a.kind == TextureKind::WholePage || (a.column == b.column && a.row == b.row);
    }
};

struct TextureKeyHash {
    std::size_t operator()(const TextureKey& key) const {
        std::uint64_t h = key.page * 0x9E3779B97F4A7C15ull;
        h ^= (static_cast<std::uint64_t>(key.width) << 1) + 0x632BE59BD9B4E019ull + (h << 6) +
             (h >> 2);
        h ^= static_cast<std::uint64_t>(key.kind) + (h << 6) + (h >> 2);
        if (key.kind == TextureKind::Tile) {
            h ^= ((static_cast<std::uint64_t>(key.column) << 32) | key.row) + (h << 6) + (h >> 2);
        }
        return static_cast<std::size_t>(h);
    }
};

} // namespace quorvane::app::textures
