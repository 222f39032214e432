// The reading tones of rendered pages: inverted, sepia and soft dark. Every
// channel goes through a 256-entry table; soft dark first inverts a pixel's
// lightness so that colours keep their hue. Images placed on the page keep
// their own colours: their rectangles are left out of the toning. Alpha is
// never touched.
#pragma once

#include "core/src/page_tone/page_tone.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace quorvane::core::page_tone {

// Three tables (red, green, blue) of 256 bytes: entry j is
// ⌊(255·start + (end − start)·j + 127) / 255⌋ for the tone's start (output of
// input 0) and end (output of input 255) of each channel.
struct ToneTables {
    std::array<std::uint8_t, 256> red{};
    std::array<std::uint8_t, 256> green{};
    std::array<std::uint8_t, 256> blue{};
};
[[nodiscard]] ToneTables build_tone_tables(PageTone tone) noexcept;

// A rectangle left out of the toning, relative to the region being toned, as
// half-open column and row ranges.
struct ToneExclusion {
    std::uint64_t x0 = 0;
    std::uint64_t y0 = 0;
    std::uint64_t x1 = 0;
    std::uint64_t y1 = 0;
    friend bool operator==(const ToneExclusion&, const ToneExclusion&) = default;
};

// The parts of the page-image rectangles `images` inside `region`, relative to
// the region; empty intersections are dropped.
[[nodiscard]] std::vector<ToneExclusion>
exclusions_in_region(std::span<const RenderRegion> images, const RenderRegion& region);

// Tones whole RGBA pixels in place (a trailing partial pixel is left alone).
// With `soft_dark`, each channel c of a pixel with extremes M and m is looked
// up at c + 255 − M − m.
void tone_pixel_run(
    std::span<std::uint8_t> pixels, const ToneTables& tables, bool soft_dark) noexcept;

// Tones the whole rows of `pixels` (width pixels a row; the length is cut down
// to whole rows), whose first row is row `first_row` of the region, skipping
// the columns that an exclusion covers on each row.
void tone_pixel_rows(
    std::span<std::uint8_t> pixels,
    std::uint32_t width,
    std::uint64_t first_row,
    const ToneTables& tables,
    bool soft_dark,
    std::span<const ToneExclusion> exclusions);

// Tones one rendered region: on the calling thread below 262,144 pixels or when
// the system reports one processor (or cannot tell); otherwise in row chunks
// on at most 4 threads, all joined before it returns.
void tone_region(
    RenderedRegion& region,
    const RenderRegion& placed_at,
    PageTone tone,
    std::span<const RenderRegion> image_rectangles,
    unsigned processors);

} // namespace quorvane::core::page_tone
