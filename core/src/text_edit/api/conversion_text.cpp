#include "core/src/text_edit/api/conversion_text.hpp"

#include <algorithm>
#include <cmath>

namespace quorvane::core::text_edit::api {

std::optional<SizedFragment> next_sized_fragment(SizedFragmentCursor& cursor) {
    while (cursor.position < cursor.fragments.size()) {
        const RunFragment& fragment = cursor.fragments[cursor.position++];
        if (fragment.run >= cursor.runs.size()) {
            continue;
        }
        const layout::InterpretedRun& run = cursor.runs[fragment.run];
        const auto& [a, b, c, d] = run.matrix;
        const float length = std::hypot(a, b);
        if (!std::isfinite(length) || length < 1e-6F) {
            continue;
        }
        const float h = (a * d - b * c) / length;
        if (!std::isfinite(h) || std::fabs(h) < 1e-6F) {
            continue;
        }
        if (fragment.end_glyph < fragment.first_glyph || fragment.end_glyph > run.glyphs.size()) {
            continue;
        }
        SizedFragment out;
        out.size = std::max(std::fabs(h * run.style.font_size), 0.1F) * cursor.unit_scale;
        for (std::uint64_t g = fragment.first_glyph; g < fragment.end_glyph; ++g) {
            if (!run.glyphs[g].text.empty() && !layout::text_is_blank(run.glyphs[g].text)) {
                ++out.ink_glyphs;
            }
        }
        return out;
    }
    return std::nullopt;
}

} // namespace quorvane::core::text_edit::api
