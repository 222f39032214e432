// The link annotations of a page: where each lies and where it leads.
#pragma once

#include "core/src/document/open_document.hpp"
#include "core/src/error/core_error.hpp"
#include "core/src/text/page_text.hpp"

#include <cstdint>
#include <expected>
#include <string>
#include <vector>

namespace quorvane::core::text {

enum class LinkTargetKind : std::uint8_t { None = 0, Page = 1, Uri = 2 };

struct LinkTarget {
    LinkTargetKind kind = LinkTargetKind::None;
    std::uint64_t page = 0; // Page: 0-based
    std::string uri{};      // Uri
    friend bool operator==(const LinkTarget&, const LinkTarget&) = default;
};

struct PageLink {
    TextBox area{}; // view coordinates
    LinkTarget target{};
};

// The page's link annotations in /Annots order, read at object level: the
// area from /Rect (turned with the page's rotation), the target from /Dest or
// a /GoTo or /URI action. A missing page is PageOutOfRange; a document that
// cannot be read at object level is its error.
// Reduced; left out:
// - named destinations (a name or string in /Dest or /D) give no target;
// - actions other than /GoTo and /URI (remote, launch, named, JavaScript) give no target;
// - the destination's place on its page (only the page is kept);
// - /QuadPoints (the area is the /Rect).
[[nodiscard]] std::expected<std::vector<PageLink>, error::CoreError>
read_page_links(const document::OpenDocument& document, std::uint64_t page_index);

} // namespace quorvane::core::text
