#include "app/src/app/page_commands/page_bodies.hpp"

#include "core/src/document/page_caches/page_structure.hpp"

namespace quorvane::app::app {

namespace page_caches = core::document::page_caches;

std::expected<void, core::error::CoreError> set_pages_rotation(
    core::document::OpenDocument& document, std::span<const std::uint64_t> pages, std::uint8_t quarter_turns) {
    for (const std::uint64_t page : pages) {
        auto rotation = page_caches::page_rotation(document, page);
        if (!rotation) {
            return std::unexpected(std::move(rotation.error()));
        }
        const int turn = static_cast<int>(quarter_turns % 4) - static_cast<int>(*rotation);
        if (turn == 0) {
            continue;
        }
        if (auto rotated = page_caches::rotate_pages(document, page, turn); !rotated) {
            return rotated;
        }
    }
    return {};
}

std::expected<void, core::error::CoreError>
crop_pages_body(core::document::OpenDocument& document, std::span<const CropEntry> entries) {
    for (const CropEntry& entry : entries) {
        if (auto cropped = page_caches::crop_page(document, entry.page, entry.box); !cropped) {
            return cropped;
        }
    }
    return {};
}

std::expected<void, core::error::CoreError>
reset_pages_crop_body(core::document::OpenDocument& document, std::span<const std::uint64_t> pages) {
    for (const std::uint64_t page : pages) {
        if (auto reset = page_caches::reset_page_crop(document, page); !reset) {
            return reset;
        }
    }
    return {};
}

} // namespace quorvane::app::app
