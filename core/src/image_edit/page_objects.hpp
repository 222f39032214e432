// The objects of one page as the object writers see them: every image (image
// XObject or inline image), path and text object in paint order, with its
// transformation, its bounds in view space and whether it can be rewritten;
// and, for images, where they are painted and under which clipping,
// graphics states, layer and marked content.
#pragma once

#include "core/src/error/core_error.hpp"
#include "core/src/image_edit/placement.hpp"
#include "core/src/pdf/document.hpp"
#include "core/src/pdf/object_id.hpp"
#include "core/src/text_edit/content/interpreter.hpp"
#include "core/src/text_edit/layout/view_placement.hpp"

#include <array>
#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quorvane::core::image_edit {

// Why an object cannot be rewritten; kept as one byte, 0xFF when it can.
enum class ImageNotEditableReason : std::uint8_t {
    FormXObjectDrawnSeveralTimes = 0,
    PaintedInsideTextBlock = 1,
    OperatorAcrossContentStreams = 2,
    NoAreaOrUnknownSize = 3,
};

inline constexpr std::uint8_t object_editable = 0xFF;

// The French sentence of a reason byte; empty for 0xFF and unknown values.
[[nodiscard]] std::string image_not_editable_reason(std::uint8_t reason);

enum class PageObjectKind : std::uint8_t { Image = 0, Path = 1, Text = 2 };

struct PageObjectInfo {
    Matrix matrix = text_edit::content::identity_matrix; // user space; the CTM for paths and text
    Bounds bounds{0, 0, 0, 0};                           // view space
    std::uint8_t reason = object_editable;
    PageObjectKind kind = PageObjectKind::Image;
};

// One clip path in force where an image is painted: its operators (path and
// "W n"), and the transformation they were given under.
struct ClipPath {
    Matrix matrix = text_edit::content::identity_matrix;
    std::string operators{};
    friend bool operator==(const ClipPath&, const ClipPath&) = default;
};

// One graphics state set by "gs" where an image is painted.
struct GraphicsStateUse {
    std::string name{};
    std::optional<pdf::ObjectId> reference{}; // the ExtGState's id when it is an object
    pdf::Object value{};                      // the ExtGState dictionary (or its reference)
    bool sets_opacity = false;                // /ca or /CA
    bool sets_blend = false;                  // /BM other than /Normal, /SMask other than /None
    float opacity = 1;
    friend bool operator==(const GraphicsStateUse&, const GraphicsStateUse&) = default;
};

// The situation at the place where something is painted: clipping paths,
// graphics states and optional-content layer.
struct PlacementContext {
    std::vector<ClipPath> clips{};
    std::vector<GraphicsStateUse> states{};
    std::optional<std::string> layer{}; // the property name of the enclosing /OC marked content
    friend bool operator==(const PlacementContext&, const PlacementContext&) = default;
};

struct PageImageUse {
    std::optional<std::int64_t> marked_content_id{};
    std::optional<pdf::ObjectId> xobject{};        // an image XObject; none for an inline image
    std::optional<std::string> resource_name{};    // its name in the resources it resolves in
    text_edit::content::ContentOrigin origin{};    // the stream that paints it
    std::uint64_t operators_start = 0;             // the byte range of its operators there
    std::uint64_t operators_end = 0;
    std::string inline_bytes{};                    // "BI … EI" of an inline image
    bool inline_colours_from_resources = false;    // its colour space is a resource name
    std::optional<std::string> alt_text{};         // as shown: the tag's, else the structure's
    std::optional<std::string> tag_alt_text{};     // the /Alt of its own TavikImage tag
    bool cropped = false;
    Bounds crop{0, 0, 1, 1};
    float opacity = 1;                              // effective
    bool gstate_opacity = false;                    // an ExtGState sets it
    float gstate_opacity_value = 1;
    Matrix matrix = text_edit::content::identity_matrix; // placement in user space
    Matrix ctm = text_edit::content::identity_matrix;    // the transformation it is painted under
    PlacementContext context{};
    bool inside_text_object = false;
};

// Where an object's operators lie and what is in force there.
struct ObjectPlace {
    text_edit::content::ContentOrigin origin{};
    std::uint64_t start = 0;
    std::uint64_t end = 0;
    Matrix ctm = text_edit::content::identity_matrix;
    PlacementContext context{};
    bool inside_text_object = false;
};

struct PageObjectSet {
    pdf::ObjectId page{};
    Matrix page_to_view = text_edit::content::identity_matrix;
    Matrix view_to_page = text_edit::content::identity_matrix;
    Matrix view_to_user = text_edit::content::identity_matrix;
    std::vector<Bounds> bounds{};          // every object, paint order
    std::vector<PageObjectInfo> objects{}; // paint order
    std::vector<ObjectPlace> places{};     // parallel to `objects`
    // Parallel to `objects`: the image facts of images, none for others.
    std::vector<std::optional<PageImageUse>> images{};
};

} // namespace quorvane::core::image_edit
