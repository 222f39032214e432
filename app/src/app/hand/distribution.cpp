#include "app/src/app/hand/distribution.hpp"

#include <algorithm>
#include <numeric>

namespace quorvane::app::app::hand {

std::vector<std::pair<float, float>>
compute_distribution(std::span<const std::array<float, 4>> rects, std::uint8_t axis) {
    std::vector<std::pair<float, float>> offsets(rects.size(), {0.0F, 0.0F});
    if (rects.size() < 3) {
        return offsets;
    }
    const std::size_t low = axis == 0 ? 0 : 1;
    const std::size_t high = low + 2;
    std::vector<std::size_t> order(rects.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return rects[a][low] + rects[a][high] < rects[b][low] + rects[b][high];
    });
    float sizes = 0.0F;
    for (const auto& rect : rects) {
        sizes += rect[high] - rect[low];
    }
    const auto& first = rects[order.front()];
    const auto& last = rects[order.back()];
    const float gap = (last[high] - first[low] - sizes) / static_cast<float>(rects.size() - 1);
    float cursor = first[high] + gap;
    for (std::size_t k = 1; k + 1 < order.size(); ++k) {
        const auto& rect = rects[order[k]];
        const float offset = cursor - rect[low];
        (axis == 0 ? offsets[order[k]].first : offsets[order[k]].second) = offset;
        cursor += rect[high] - rect[low] + gap;
    }
    return offsets;
}

} // namespace quorvane::app::app::hand
