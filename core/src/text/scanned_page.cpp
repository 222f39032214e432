#include "core/src/text/scanned_page.hpp"

#include "core/src/document/open_document.hpp"
#include "core/src/engine/engine_lock.hpp"
#include "core/src/support/utf8.hpp"
#include "core/src/text/cached_page_text.hpp"
#include "core/src/text/page_objects.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace quorvane::core::text {

namespace {

// The area of the upright box around the quadrilateral's four corners.
double upright_area(const std::array<ViewPoint, 4>& quad) {
    float min_x = quad[0].x;
    float max_x = quad[0].x;
    float min_y = quad[0].y;
    float max_y = quad[0].y;
    for (const ViewPoint& p : quad) {
        min_x = std::min(min_x, p.x);
        max_x = std::max(max_x, p.x);
        min_y = std::min(min_y, p.y);
        max_y = std::max(max_y, p.y);
    }
    const double area = static_cast<double>(max_x - min_x) * static_cast<double>(max_y - min_y);
    return std::isfinite(area) ? area : 0.0;
}

bool text_is_empty(const PageText& text) {
    return std::all_of(text.chars.begin(), text.chars.end(), [](const PageTextChar& c) {
        return c.generated || support::is_unicode_white_space(c.code_point) || c.code_point < 0x20;
    });
}

} // namespace

std::expected<bool, error::CoreError>
page_looks_scanned(const document::OpenDocument& document, std::uint64_t page_index) {
    // The engine takes pages by a signed 32-bit index.
    const std::uint64_t page = std::min<std::uint64_t>(page_index, std::numeric_limits<std::int32_t>::max());
    const engine::EngineLockGuard lock = engine::acquire_engine_lock();
    auto geometry = engine_page_geometry(document, page);
    if (!geometry) {
        return std::unexpected(std::move(geometry.error()));
    }
    const double page_area = std::abs(static_cast<double>(geometry->right - geometry->left) *
                                      static_cast<double>(geometry->top - geometry->bottom));
    auto objects = page_object_list(document, page);
    if (!objects) {
        return std::unexpected(std::move(objects.error()));
    }
    const bool full_image = std::any_of(objects->begin(), objects->end(), [&](const PageObjectInfo& object) {
        return object.kind == PageObjectKind::Image && upright_area(object.quad) >= 0.5 * page_area;
    });
    if (!full_image) {
        return false;
    }
    auto text = page_text_passing_through(document, page);
    if (!text) {
        return std::unexpected(std::move(text.error()));
    }
    return text_is_empty((*text)->text);
}

bool scan_check_may_stop_early(const document::OpenDocument& document) {
    return document.quick_scan_counter == document.edit_counter;
}

} // namespace quorvane::core::text
