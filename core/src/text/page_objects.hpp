// The objects of a page as a click may select them: their kind, where they
// lie (a quadrilateral that follows their rotation and an upright box, both
// in view coordinates) and, for text, the characters they show.
#pragma once

#include "core/src/document/open_document.hpp"
#include "core/src/error/core_error.hpp"
#include "core/src/text/page_text.hpp"

#include <array>
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <vector>

namespace quorvane::core::text {

enum class PageObjectKind : std::uint8_t { Unknown = 0, Text = 1, Path = 2, Image = 3, Shading = 4, Form = 5 };

struct PageObjectInfo {
    std::optional<std::string> text{}; // text objects: the page text inside the object's box
    // What identifies the object in its page: its position in the page's
    // object list, the page index and the kind. The first word keys image copies.
    std::array<std::uint64_t, 3> content_id{};
    std::array<ViewPoint, 4> quad{}; // corners in order around it
    TextBox bounds{};
    PageObjectKind kind = PageObjectKind::Unknown;
};

// Every top-level object of the page, in drawing order (the last drawn is the
// topmost). Engine failures (page out of range, page not loaded) are errors;
// an object whose bounds cannot be read is left out.
// Reduced; left out:
// - the objects inside form objects (a form is one object);
// - the text of a text object is read from the page text inside its box, not
//   from the object's own content;
// - the content identification is the object's position in the page's list,
//   not its place in the content stream.
[[nodiscard]] std::expected<std::vector<PageObjectInfo>, error::CoreError>
page_object_list(const document::OpenDocument& document, std::uint64_t page_index);

// The box around everything the page draws, in view coordinates (the
// union of its objects' upright boxes); none for a page that draws nothing.
// Errors as page_object_list.
[[nodiscard]] std::expected<std::optional<TextBox>, error::CoreError>
page_content_bounds(const document::OpenDocument& document, std::uint64_t page_index);

// The page's geometry as the engine reads it (user unit 1). The caller holds
// the engine lock; the page must exist.
[[nodiscard]] std::expected<PageGeometry, error::CoreError>
engine_page_geometry(const document::OpenDocument& document, std::uint64_t page_index);

// Whether (x, y) lies in the quadrilateral's box widened by `tolerance` and
// inside the quadrilateral or within `tolerance` of one of its edges.
[[nodiscard]] bool quad_contains_point(const std::array<ViewPoint, 4>& quad, float x, float y, float tolerance);

} // namespace quorvane::core::text
