// The check every object-level editor makes before it turns page indices
// into page objects: the object level must list as many pages as the engine.
#pragma once

#include "core/src/error/core_error.hpp"
#include "core/src/pdf/document.hpp"
#include "core/src/pdf/object_id.hpp"

#include <cstdint>
#include <expected>
#include <vector>

namespace quorvane::core::navigation {

// The page objects in page order when there are exactly `expected` of them;
// otherwise DamagedStructure "{found} pages lues au niveau des objets au lieu
// de {expected}". A page tree that cannot be listed counts as no page.
std::expected<std::vector<pdf::ObjectId>, error::CoreError>
check_object_level_page_count(const pdf::Document& document, std::uint64_t expected);

} // namespace quorvane::core::navigation
