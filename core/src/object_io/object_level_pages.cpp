#include "core/src/object_io/object_level_pages.hpp"

#include "core/src/object_io/object_io.hpp"
#include "core/src/object_io/page_tree.hpp"

#include <utility>
#include <variant>

namespace quorvane::core::object_io {

std::expected<engine::ObjectLevelPages, error::CoreError> read_object_level_pages(
    std::span<const std::uint8_t> bytes, std::optional<std::string_view> password) {
    auto loaded = load_object_document(bytes, password);
    if (!loaded) {
        return std::unexpected(std::move(loaded.error()));
    }
    const PageTreeReading reading = page_tree_page_ids(loaded->document);
    engine::ObjectLevelPages result;
    result.pages.reserve(reading.pages.size());
    for (const PageEntry& entry : reading.pages) {
        if (const auto* page = std::get_if<PageRecord>(&entry)) {
            result.pages.emplace_back(page->id);
        } else {
            result.pages.emplace_back(std::nullopt);
        }
    }
    result.document = std::move(loaded->document);
    return result;
}

} // namespace quorvane::core::object_io
