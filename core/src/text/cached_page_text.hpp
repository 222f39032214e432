// Page text read through the open document's shared page-text cache, so that
// the selection copy, the search and every other worker that reads the same
// pages of the same document state reads each page from the engine once.
#pragma once

#include "core/src/document/open_document.hpp"
#include "core/src/error/core_error.hpp"
#include "core/src/text/page_text.hpp"

#include <cstdint>
#include <expected>
#include <memory>

namespace quorvane::core::text {

struct PageTextRecord {
    PageText text{};
};

// The bytes a page text holds, as its lists are allocated: 32 per character
// and 40 per line of capacity, plus 176 for the record.
[[nodiscard]] std::uint64_t page_text_cost(const PageText& text) noexcept;

// The page's text from the cache, loaded with load_page_text (engine lock
// taken there) when absent. A record read while the document changed is
// returned but not kept. When the cache is over its budget the oldest
// records go first. A document without a cache reads without one.
[[nodiscard]] std::expected<std::shared_ptr<const PageTextRecord>, error::CoreError>
cached_page_text(const document::OpenDocument& document, std::uint64_t page_index);

// The page's text from the cache when it is there, else read from the engine
// without being kept: for a reader that walks every page once (the document
// search), which would otherwise push out of the cache the pages that the
// selection and the copy are using, and pay for holding a whole document.
[[nodiscard]] std::expected<std::shared_ptr<const PageTextRecord>, error::CoreError>
page_text_passing_through(const document::OpenDocument& document, std::uint64_t page_index);

} // namespace quorvane::core::text
