#include "app/src/app/tabs/organize_state.hpp"

#include "app/src/app/stored_values.hpp"

#include <algorithm>
#include <cmath>

namespace quorvane::app::app::tabs {

float clamp_thumbnail_size(float size) {
    if (!std::isfinite(size)) {
        return OrganizeState{}.thumbnail_size;
    }
    return std::round(std::clamp(size, min_thumbnail_size, max_thumbnail_size));
}

OrganizeState new_organize_state(
    std::optional<std::string_view> unit_text, std::optional<std::string_view> thumbnails_text) {
    OrganizeState state;
    if (thumbnails_text) {
        if (const auto size = parse_stored_float(*thumbnails_text)) {
            state.thumbnail_size = clamp_thumbnail_size(*size);
        }
    }
    if (unit_text) {
        state.unit_chosen = true;
        state.unit = trim_stored(*unit_text) == "pt" ? MeasureUnit::Points : MeasureUnit::Millimetres;
    }
    state.write_unit = true;
    return state;
}

} // namespace quorvane::app::app::tabs
