// Page pixels as the renderer hands them out: red, green, blue, alpha, rows
// from the top, stride exactly width × 4. The page view's renderer makes
// them; the engine's page queries pass them on.
#pragma once

#include <cstdint>
#include <vector>

namespace quorvane::core::engine {

struct RenderedRegion {
    std::vector<std::uint8_t> pixels{}; // width × height × 4 bytes
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

} // namespace quorvane::core::engine
