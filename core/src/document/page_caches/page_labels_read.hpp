// The page labels of an open document as the engine gives them, for the
// interface thread.
#pragma once

#include "core/src/document/open_document.hpp"

#include <optional>
#include <string>
#include <vector>

namespace quorvane::core::document::page_caches {

// The label the engine gives each page, in page order (an empty text where a
// page has none, every text empty when the document has no labels); none
// when another thread holds the engine lock, so that the interface thread
// never waits for it.
[[nodiscard]] std::optional<std::vector<std::string>> try_read_page_labels(const OpenDocument& document);

} // namespace quorvane::core::document::page_caches
