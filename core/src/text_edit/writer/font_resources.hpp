// Binding the styles of an edited block to font resources: every style that
// the written lines use gets the name under which the content will select
// its font, in the /Font dictionary of the resources that the new operators
// are read against (the page's, or those of the form XObject holding the
// block). Document fonts keep or gain a name; faces chosen by the editor are
// embedded as subsets of exactly the text written and named "Tavik"+n.
#pragma once

#include "core/src/error/core_error.hpp"
#include "core/src/pdf/document.hpp"
#include "core/src/pdf/object.hpp"
#include "core/src/pdf/object_id.hpp"
#include "core/src/text_edit/api/substitute_font_face.hpp"
#include "core/src/text_edit/layout/compose.hpp"
#include "core/src/text_edit/layout/layout_model.hpp"
#include "core/src/text_edit/writer/emit/emit.hpp"
#include "core/src/text_edit/writer/journal.hpp"
#include "core/src/text_edit/writer/resources.hpp"

#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quorvane::core::text_edit::writer {

// Whose /Resources receive the entries: the page, or a form XObject drawn
// from it.
struct InsertionPoint {
    pdf::ObjectId page{};
    std::optional<pdf::ObjectId> form{};
};

// Category locations and entries are the resource module's.
using CategoryLocation = ResourceCategoryLocation;

// Makes sure that the insertion point's resources hold a `category`
// dictionary ("Font", "ExtGState" …), creating /Resources and the category
// where missing (a page that inherits its resources gets its own copy of
// them first, so that nothing it draws loses its resource) and recording
// every changed object in the journal. Refusals: "XObject de formulaire sans
// ressources propres", "ressources illisibles", "page illisible".
[[nodiscard]] std::expected<CategoryLocation, error::CoreError> ensure_ocr_font_resource(
    pdf::Document& document,
    ObjectEditJournal& journal,
    const InsertionPoint& point,
    std::string_view category);

// The entries of the insertion point's `category` dictionary, in dictionary
// order; empty when it cannot be reached.
[[nodiscard]] std::vector<ResourceEntry> list_resource_entries(
    const pdf::Document& document, const InsertionPoint& point, std::string_view category);

// Whether a style is written with a face chosen by the editor, and which.
struct StyleFontRequest {
    bool substitute = false;
    api::FaceKey face{};
};

// The text one segment of the written lines shows in one style, in writing
// order (segments, then the list label, then the closing segment of each
// written line).
struct StyleTextUse {
    std::uint64_t style = 0;
    std::string text{};
};

// One slot per style (`styles.size()`), resolved for the styles that `uses`
// names: a substitute face is embedded once per face for the text of every
// use ("caractère « {} » absent des polices disponibles" when it lacks one);
// a document font that is an indirect object is found in the /Font
// dictionary (its own name first, then any name referring to it) or added
// (its own name when free, else a fresh one); a direct font dictionary must
// already be listed under its name ("police définie directement dans un
// autre flux que le point d'insertion"). Entries and fonts added before a
// refusal stay: the caller rolls the journal back.
[[nodiscard]] std::expected<std::vector<emit::FontSlot>, error::CoreError> ensure_font_resources(
    pdf::Document& document,
    ObjectEditJournal& journal,
    const InsertionPoint& point,
    std::span<const layout::TextStyle> styles,
    std::span<const StyleFontRequest> requests,
    std::span<const StyleTextUse> uses);

// One request per style: a style whose font is a registered substitute face
// (a built-in or installed face the editor chose) asks for that face to be
// embedded; the others are the document's own fonts.
[[nodiscard]] std::vector<StyleFontRequest> block_font_table(const layout::StyleTable& styles);

// The text each segment, list label and closing segment of the given lines
// shows, in writing order (indices outside the lines are skipped).
[[nodiscard]] std::vector<StyleTextUse>
line_text_uses(const layout::ComposedBlock& lines, std::span<const std::size_t> line_indices);

} // namespace quorvane::core::text_edit::writer
