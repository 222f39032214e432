// The document outline (bookmarks) as a tree of titles with the page each
// entry leads to.
#pragma once

#include "core/src/error/core_error.hpp"

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <vector>

namespace quorvane::core::pdf {
class Document;
}

namespace quorvane::core::engine {
struct OpenDocumentCore;
}

namespace quorvane::core::navigation {

struct OutlineNode {
    std::string title{}; // UTF-8
    // The page of its destination (a /Dest or a GoTo action, named
    // destinations looked up), none when it leads to no page of the document.
    std::optional<std::uint64_t> page{};
    std::vector<OutlineNode> children{};
    friend bool operator==(const OutlineNode&, const OutlineNode&) = default;
};

// Entries nested deeper than this are left out, and so is every entry past
// the first 100,000.
inline constexpr std::size_t max_outline_depth = 64;
inline constexpr std::size_t max_outline_entries = 100'000;

// The catalog's /Outlines tree, children in their /First … /Next order; an
// entry met twice ends its list. Never fails: what cannot be read is left
// out.
[[nodiscard]] std::vector<OutlineNode> read_outline_nodes(const pdf::Document& document);

// The outline of an open document, read at object level.
[[nodiscard]] std::expected<std::vector<OutlineNode>, error::CoreError>
read_outline_tree(const engine::OpenDocumentCore& document);

} // namespace quorvane::core::navigation
