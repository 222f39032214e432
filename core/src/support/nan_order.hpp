// The smaller and the larger of two floats where a value that is not a
// number gives way to the other (std::min and std::max would pass it on or
// drop it depending on the order of the arguments).
#pragma once

#include <algorithm>
#include <cmath>

namespace quorvane::core::support {

inline float nan_min(float a, float b) {
    if (std::isnan(a)) {
        return b;
    }
    if (std::isnan(b)) {
        return a;
    }
    return std::min(a, b);
}

inline float nan_max(float a, float b) {
    if (std::isnan(a)) {
        return b;
    }
    if (std::isnan(b)) {
        return a;
    }
    return std::max(a, b);
}

} // namespace quorvane::core::support
