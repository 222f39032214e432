#include "app/src/page_data/image_copy.hpp"

#include "app/src/clipboard/clipboard.hpp"
#include "core/src/engine/page_queries.hpp"
#include "core/src/text/page_objects.hpp"

#include <algorithm>
#include <cmath>

namespace quorvane::app::page_data {

std::expected<bool, core::error::CoreError>
copy_image_object_to_clipboard(const core::document::OpenDocument& document, const std::array<std::uint64_t, 3>& id) {
    const std::uint64_t page = id[1];
    auto objects = core::text::page_object_list(document, page);
    if (!objects) {
        return std::unexpected(std::move(objects.error()));
    }
    const auto object = std::find_if(objects->begin(), objects->end(), [&](const core::text::PageObjectInfo& o) {
        return o.content_id[0] == id[0];
    });
    if (object == objects->end()) {
        return std::unexpected(core::error::CoreError{core::error::InvalidParameter{"objet absent de la page"}});
    }
    auto size = core::engine::page_size_points(document, page);
    if (!size) {
        return std::unexpected(std::move(size.error()));
    }
    const float scale = std::min(2.0f, 4096.0f / std::max(1.0f, size->width));
    const auto width = static_cast<std::uint32_t>(std::max(1.0f, std::round(size->width * scale)));
    auto rendered = core::engine::render_page_bitmap(document, page, width);
    if (!rendered) {
        return std::unexpected(std::move(rendered.error()));
    }
    const float px = static_cast<float>(rendered->width) / std::max(1.0f, size->width);
    const auto clamp_x = [&](float v) { return static_cast<std::uint32_t>(std::clamp(v * px, 0.0f, float(rendered->width))); };
    const auto clamp_y = [&](float v) { return static_cast<std::uint32_t>(std::clamp(v * px, 0.0f, float(rendered->height))); };
    const std::uint32_t x0 = clamp_x(object->bounds.left);
    const std::uint32_t x1 = clamp_x(object->bounds.right);
    const std::uint32_t y0 = clamp_y(object->bounds.top);
    const std::uint32_t y1 = clamp_y(object->bounds.bottom);
    if (x1 <= x0 || y1 <= y0) {
        return std::unexpected(core::error::CoreError{core::error::InvalidParameter{"objet hors de la page"}});
    }
    clipboard::ClipboardImage image;
    image.width = x1 - x0;
    image.height = y1 - y0;
    image.bytes.reserve(image.width * image.height * 4);
    for (std::uint32_t y = y0; y < y1; ++y) {
        const auto* row = rendered->pixels.data() + (std::size_t{y} * rendered->width + x0) * 4;
        image.bytes.insert(image.bytes.end(), row, row + std::size_t{image.width} * 4);
    }
    return clipboard::clipboard_backend()->write_image(std::move(image));
}

} // namespace quorvane::app::page_data
