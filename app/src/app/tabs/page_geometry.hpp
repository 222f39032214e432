// Where a page's user space lands on the page as the view shows it: the
// page's box and its own rotation, read from the engine.
#pragma once

#include "core/src/text/page_text.hpp"

#include <cstdint>
#include <optional>

namespace quorvane::app::app::tabs {

struct Tab;

// The geometry of `page` of the tab's document; none without a document or
// when the engine cannot tell. Takes the engine lock.
[[nodiscard]] std::optional<core::text::PageGeometry> tab_page_geometry(const Tab& tab, std::uint64_t page);

} // namespace quorvane::app::app::tabs
