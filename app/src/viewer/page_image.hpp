// A rendered page as the window shows it.
#pragma once

#include <cstdint>
#include <vector>

namespace quorvane::app::viewer {

struct PageImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba{}; // width × height × 4, straight alpha
};

} // namespace quorvane::app::viewer
