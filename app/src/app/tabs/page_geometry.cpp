#include "app/src/app/tabs/page_geometry.hpp"

#include "app/src/app/tabs/tab.hpp"
#include "core/src/engine/engine_lock.hpp"
#include "core/src/text/page_objects.hpp"

namespace quorvane::app::app::tabs {

std::optional<core::text::PageGeometry> tab_page_geometry(const Tab& tab, std::uint64_t page) {
    if (!tab.document) {
        return std::nullopt;
    }
    const core::engine::EngineLockGuard lock = core::engine::acquire_engine_lock();
    auto geometry = core::text::engine_page_geometry(*tab.document, page);
    return geometry ? std::optional{*geometry} : std::nullopt;
}

} // namespace quorvane::app::app::tabs
