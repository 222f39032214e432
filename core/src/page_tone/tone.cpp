#include "core/src/page_tone/tone.hpp"

#include "core/src/support/thread.hpp"

#include <algorithm>
#include <cstring>
#include <thread>
#include <utility>

namespace quorvane::core::page_tone {

namespace {

constexpr std::uint64_t threaded_region_pixels = 262'144;
constexpr unsigned max_tone_threads = 4;
constexpr std::size_t block_pixels = 64;

struct ChannelRange {
    int start = 0;
    int end = 0;
};

struct ToneDefinition {
    ChannelRange red;
    ChannelRange green;
    ChannelRange blue;
};

ToneDefinition definition(PageTone tone) {
    switch (tone) {
    case PageTone::Inverted:
        return {{255, 0}, {255, 0}, {255, 0}};
    case PageTone::Sepia:
        return {{91, 244}, {70, 236}, {54, 216}};
    case PageTone::SoftDark:
        break;
    }
    return {{36, 230}, {39, 232}, {44, 235}};
}

std::array<std::uint8_t, 256> channel_table(ChannelRange range) {
    std::array<std::uint8_t, 256> table{};
    for (std::int32_t j = 0; j < 256; ++j) {
        const std::int32_t value = (255 * range.start + (range.end - range.start) * j + 127) / 255;
        table[static_cast<std::size_t>(j)] = static_cast<std::uint8_t>(std::clamp(value, 0, 255));
    }
    return table;
}

void tone_one(std::uint8_t* pixel, const ToneTables& t, bool soft_dark) {
    const std::uint8_t r = pixel[0];
    const std::uint8_t g = pixel[1];
    const std::uint8_t b = pixel[2];
    if (!soft_dark) {
        pixel[0] = t.red[r];
        pixel[1] = t.green[g];
        pixel[2] = t.blue[b];
        return;
    }
    // c + 255 − M − m stays within 0 … 255 since m <= c <= M.
    const int shift = 255 - std::max({r, g, b}) - std::min({r, g, b});
    pixel[0] = t.red[static_cast<std::size_t>(r + shift)];
    pixel[1] = t.green[static_cast<std::size_t>(g + shift)];
    pixel[2] = t.blue[static_cast<std::size_t>(b + shift)];
}

bool block_uniform(const std::uint8_t* block) {
    for (std::size_t i = 4; i < block_pixels * 4; i += 4) {
        if (std::memcmp(block, block + i, 4) != 0) {
            return false;
        }
    }
    return true;
}

} // namespace

ToneTables build_tone_tables(PageTone tone) noexcept {
    const ToneDefinition d = definition(tone);
    return ToneTables{channel_table(d.red), channel_table(d.green), channel_table(d.blue)};
}

std::vector<ToneExclusion>
exclusions_in_region(std::span<const RenderRegion> images, const RenderRegion& region) {
    std::vector<ToneExclusion> out;
    const std::uint64_t rx = region.x;
    const std::uint64_t ry = region.y;
    for (const RenderRegion& image : images) {
        const std::uint64_t x0 = std::max<std::uint64_t>(image.x, rx);
        const std::uint64_t y0 = std::max<std::uint64_t>(image.y, ry);
        const std::uint64_t x1 =
            std::min<std::uint64_t>(std::uint64_t{image.x} + image.width, rx + region.width);
        const std::uint64_t y1 =
            std::min<std::uint64_t>(std::uint64_t{image.y} + image.height, ry + region.height);
        if (x0 < x1 && y0 < y1) {
            out.push_back(ToneExclusion{x0 - rx, y0 - ry, x1 - rx, y1 - ry});
        }
    }
    return out;
}

void tone_pixel_run(
    std::span<std::uint8_t> pixels, const ToneTables& tables, bool soft_dark) noexcept {
    const std::size_t count = pixels.size() / 4;
    std::uint8_t* data = pixels.data();
    // A uniform block of 64 pixels, before and after toning: a following block
    // equal to it takes the remembered result without toning.
    std::array<std::uint8_t, 4> block_in{};
    std::array<std::uint8_t, 4> block_out{};
    bool block_known = false;
    std::size_t i = 0;
    for (; i + block_pixels <= count; i += block_pixels) {
        std::uint8_t* block = data + i * 4;
        if (block_uniform(block)) {
            if (!block_known || std::memcmp(block, block_in.data(), 4) != 0) {
                std::memcpy(block_in.data(), block, 4);
                std::memcpy(block_out.data(), block, 4);
                tone_one(block_out.data(), tables, soft_dark);
                block_known = true;
            }
            for (std::size_t k = 0; k < block_pixels; ++k) {
                std::memcpy(block + k * 4, block_out.data(), 3);
            }
            continue;
        }
        // Within a block, a pixel like the previous one reuses its output.
        std::array<std::uint8_t, 3> last_in{};
        std::array<std::uint8_t, 3> last_out{};
        bool last_known = false;
        for (std::size_t k = 0; k < block_pixels; ++k) {
            std::uint8_t* pixel = block + k * 4;
            if (last_known && std::memcmp(pixel, last_in.data(), 3) == 0) {
                std::memcpy(pixel, last_out.data(), 3);
                continue;
            }
            std::memcpy(last_in.data(), pixel, 3);
            tone_one(pixel, tables, soft_dark);
            std::memcpy(last_out.data(), pixel, 3);
            last_known = true;
        }
    }
    for (; i < count; ++i) {
        tone_one(data + i * 4, tables, soft_dark);
    }
}

void tone_pixel_rows(
    std::span<std::uint8_t> pixels,
    std::uint32_t width,
    std::uint64_t first_row,
    const ToneTables& tables,
    bool soft_dark,
    std::span<const ToneExclusion> exclusions) {
    const std::size_t row_bytes = std::size_t{width} * 4;
    if (row_bytes == 0) {
        return;
    }
    const std::size_t rows = pixels.size() / row_bytes;
    if (exclusions.empty()) {
        tone_pixel_run(pixels.first(rows * row_bytes), tables, soft_dark);
        return;
    }
    std::vector<std::pair<std::uint64_t, std::uint64_t>> ranges;
    for (std::size_t i = 0; i < rows; ++i) {
        const std::uint64_t y = first_row + i;
        std::span<std::uint8_t> row = pixels.subspan(i * row_bytes, row_bytes);
        ranges.clear();
        for (const ToneExclusion& e : exclusions) {
            if (e.y0 <= y && y < e.y1) {
                ranges.emplace_back(e.x0, e.x1);
            }
        }
        std::ranges::sort(ranges);
        std::uint64_t cursor = 0;
        const auto tone_columns = [&](std::uint64_t from, std::uint64_t to) {
            to = std::min<std::uint64_t>(to, width);
            if (from < to) {
                tone_pixel_run(row.subspan(from * 4, (to - from) * 4), tables, soft_dark);
            }
        };
        for (const auto& [x0, x1] : ranges) {
            if (cursor < x0) {
                tone_columns(cursor, x0);
            }
            cursor = std::max(cursor, x1);
        }
        tone_columns(cursor, width);
    }
}

void tone_region(
    RenderedRegion& region,
    const RenderRegion& placed_at,
    PageTone tone,
    std::span<const RenderRegion> image_rectangles,
    unsigned processors) {
    const std::uint64_t w = region.width;
    const std::uint64_t h = region.height;
    if (w == 0 || h == 0 || region.pixels.size() < w * h * 4) {
        return;
    }
    const ToneTables tables = build_tone_tables(tone);
    const bool soft_dark = tone == PageTone::SoftDark;
    const std::vector<ToneExclusion> exclusions = exclusions_in_region(image_rectangles, placed_at);
    std::span<std::uint8_t> pixels(region.pixels);
    if (w * h < threaded_region_pixels || processors <= 1) {
        tone_pixel_rows(pixels, region.width, 0, tables, soft_dark, exclusions);
        return;
    }
    const std::uint64_t threads = std::min(processors, max_tone_threads);
    const std::uint64_t rows_per_chunk = (h + threads - 1) / threads;
    const std::size_t chunk_bytes = static_cast<std::size_t>(rows_per_chunk * w * 4);
    std::vector<std::jthread> workers;
    for (std::uint64_t k = 0; k * rows_per_chunk < h; ++k) {
        const std::size_t offset = static_cast<std::size_t>(k) * chunk_bytes;
        std::span<std::uint8_t> chunk =
            pixels.subspan(offset, std::min(chunk_bytes, pixels.size() - offset));
        auto work = [chunk,
                     width = region.width,
                     first = k * rows_per_chunk,
                     &tables,
                     soft_dark,
                     &exclusions] {
            tone_pixel_rows(chunk, width, first, tables, soft_dark, exclusions);
        };
        auto started = support::spawn_named("teinte de page", work);
        if (started) {
            workers.push_back(std::move(*started));
        } else {
            work(); // no thread to be had: the caller does the chunk itself
        }
    }
    // The jthreads join as `workers` goes out of scope, before the caller
    // renders the next region.
}

} // namespace quorvane::core::page_tone
