// The program's own image block in page content, as written for every image
// the editor places:
//
//   /TavikImage BMC                      (or /TavikImage <</Alt <FEFF…>> BDC)
//   q
//   a b c d e f cm                       the placement, relative to the place
//   x0 y0 w h re W n                     only for a crop
//   /TavikN gs                           only with an opacity
//   /Name Do                             (or the inline image's BI … EI)
//   Q
//   EMC
//
// and what it takes to write one: the situation to re-create around it when
// it moves to a place that is clipped or styled otherwise, and the pixels'
// resource in the resources of that place.
#pragma once

#include "core/src/error/core_error.hpp"
#include "core/src/image_edit/page_objects.hpp"
#include "core/src/image_edit/requests.hpp"
#include "core/src/pdf/document.hpp"
#include "core/src/pdf/object_id.hpp"
#include "core/src/text_edit/writer/journal.hpp"

#include <expected>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace quorvane::core::image_edit {

// What an image had at its place that the target place lacks.
struct ContextToRecreate {
    std::vector<ClipPath> clips{};
    std::vector<GraphicsStateUse> states{};
};

// The situation of the top level of a page: no clip, no state, no layer.
[[nodiscard]] PlacementContext top_level_placement_context();

// What must be re-created around the image at the target: the clips and
// graphics states it is painted under beyond those the target shares.
// ImageNotEditable when the target is clipped otherwise ("l'endroit visé est
// découpé autrement : l'image y serait coupée"), sets a transparency or blend
// the image does not have ("l'endroit visé a une transparence ou un mélange
// différent") or lies on another layer ("l'image et l'endroit visé ne sont
// pas sur le même calque").
[[nodiscard]] std::expected<ContextToRecreate, error::CoreError>
compare_placement_contexts(const PlacementContext& image, const PlacementContext& target);

// An XObject's resource name in the target's resources, or inline image bytes.
struct ResolvedXObjectName {
    std::string name{};
};
struct ResolvedInlineBytes {
    std::string bytes{};
};
using ResolvedSource = std::variant<ResolvedXObjectName, ResolvedInlineBytes>;

// Whether content of `a` and of `b` resolve names in the same resources.
[[nodiscard]] bool same_resources(const text_edit::content::ContentOrigin& a, const text_edit::content::ContentOrigin& b);

// The pixels of a request in the resources of `target` (the page's, or a
// form's): new pixels become a new image XObject under a fresh name; an
// XObject is added under a fresh name; inline data is used as it is; an
// unchanged image keeps its name where it already resolves, else its XObject
// is added under a fresh name or its inline bytes are used. InvalidParameter
// "image d'origine absente", ImageNotEditable "image en ligne dont les
// couleurs viennent des ressources de son groupe".
[[nodiscard]] std::expected<ResolvedSource, error::CoreError> resolve_image_source(
    pdf::Document& document,
    text_edit::writer::ObjectEditJournal& journal,
    pdf::ObjectId page,
    const text_edit::content::ContentOrigin& target,
    const ImageSource& source,
    const PageImageUse* original);

// The block for `request`, written to stand where the transformation
// `in_force` applies, with `recreate` around it (then wrapped in one more
// q … Q). ImageNotEditable "endroit de la page sans surface (matrice
// dégénérée)", "découpage dégénéré", "groupe d'objets sans ressources propres".
[[nodiscard]] std::expected<std::string, error::CoreError> write_image_placement(
    pdf::Document& document,
    text_edit::writer::ObjectEditJournal& journal,
    pdf::ObjectId page,
    const text_edit::content::ContentOrigin& target,
    const ImagePlacementRequest& request,
    const Matrix& in_force,
    const ResolvedSource& source,
    const std::optional<ContextToRecreate>& recreate);

// Whether the crop rectangle covers the whole image (within a thousandth).
[[nodiscard]] bool crop_is_whole_image(const Bounds& crop) noexcept;

} // namespace quorvane::core::image_edit
