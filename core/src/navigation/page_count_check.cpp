#include "core/src/navigation/page_count_check.hpp"

#include "core/src/object_io/page_listing.hpp"

#include <fmt/format.h>

#include <utility>

namespace quorvane::core::navigation {

std::expected<std::vector<pdf::ObjectId>, error::CoreError>
check_object_level_page_count(const pdf::Document& document, std::uint64_t expected) {
    auto pages = object_io::collect_page_tree_object_ids(document);
    std::vector<pdf::ObjectId> ids = pages ? std::move(*pages) : std::vector<pdf::ObjectId>{};
    if (ids.size() != expected) {
        return std::unexpected(error::core_error_damaged_structure(
            fmt::format("{} pages lues au niveau des objets au lieu de {}", ids.size(), expected)));
    }
    return ids;
}

} // namespace quorvane::core::navigation
