// Whether a page is a scan without searchable text: a picture of the page
// with nothing a reader could select or search.
#pragma once

#include "core/src/error/core_error.hpp"

#include <cstdint>
#include <expected>

namespace quorvane::core::document {
class OpenDocument;
}

namespace quorvane::core::text {

// True when an image object of the page covers at least half of the page's
// area (its upright box, over the four corners of its bounds) and the page's
// text, trimmed of white space, is empty; false when no such image exists,
// whatever the text. Invisible text (a recognised-text layer) counts as
// text. Fails when the page or its text cannot be loaded.
[[nodiscard]] std::expected<bool, error::CoreError>
page_looks_scanned(const document::OpenDocument& document, std::uint64_t page_index);

// The document has not changed since its quick_scan_counter was recorded;
// false when none was.
[[nodiscard]] bool scan_check_may_stop_early(const document::OpenDocument& document);

} // namespace quorvane::core::text
