// A font picked by the user (a family of the document, a built-in family or
// an installed family) turned into the usable faces of that family, and the
// face of them that best fits the bold and italic each style wants.
#pragma once

#include "core/src/error/core_error.hpp"
#include "core/src/font_mapping/installed_fonts.hpp"
#include "core/src/pdf/object_id.hpp"
#include "core/src/text_edit/fonts/pdf_font.hpp"
#include "core/src/text_edit/layout/layout_model.hpp"

#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace quorvane::core::text_edit::api {

struct FontChoice {
    enum class Kind : std::uint8_t {
        DocumentFamily = 0,  // `family`: a family of a font of the document
        EmbeddedFamily = 1,  // `embedded_class`: a built-in family, 0 to 5
        InstalledFamily = 2, // `family`: a family of the installed-font index
        NoChange = 255,      // handled by the callers
    };
    Kind kind = Kind::NoChange;
    std::string family{};
    std::uint8_t embedded_class = 0;
};

// One usable face of the requested family.
struct FontCandidate {
    std::string resource_name{}; // the page's name for it; empty when not on the page
    std::shared_ptr<const fonts::PdfFont> font{};
    std::optional<pdf::ObjectId> reference{}; // the font dictionary
    bool bold = false;
    bool italic = false;
};

// A font the page's text uses: its resource name, the font and its font
// dictionary when it is an indirect object.
struct PageFontSource {
    std::string resource_name{};
    std::shared_ptr<const fonts::PdfFont> font{};
    std::optional<pdf::ObjectId> reference{};
};

// A font of the document's font catalogue.
struct CatalogueFont {
    pdf::ObjectId reference{};
    std::shared_ptr<const fonts::PdfFont> font{};
};

// The distinct fonts of the styles (by resource name, dictionary and font
// object), in order of first use.
[[nodiscard]] std::vector<PageFontSource>
page_font_sources(std::span<const layout::TextStyle> styles);

// The usable faces of the chosen family.
// - DocumentFamily: the page's fonts that have a dictionary, then the
//   catalogue's, whose normalised names have the requested family key, fonts
//   with a load problem skipped, each font object and dictionary once (a
//   page's source first); none is FontUnavailable "police absente du document".
// - EmbeddedFamily: the four faces of the built-in family that load (regular,
//   bold, italic, bold italic); possibly none.
// - InstalledFamily: the faces of the family that may be embedded and have
//   usable outlines, as already loaded for editing. No index yet, or no face
//   loaded: "police pas encore chargée"; unknown family: "famille inconnue";
//   no usable face: the first face's reason.
// - NoChange: no candidate.
[[nodiscard]] std::expected<std::vector<FontCandidate>, error::CoreError>
resolve_font_for_family_request(
    std::span<const PageFontSource> page_sources,
    std::span<const CatalogueFont> catalogue,
    const FontChoice& choice);

// `style` set in the candidate that best fits (italic mismatch, then bold
// mismatch, then the lighter face; the earlier on ties): its font, resource
// name and dictionary; bold and italic it cannot show become synthetic; the
// stand-in flag cleared. Without candidates, `style` unchanged.
[[nodiscard]] layout::TextStyle apply_font_candidate_to_style(
    std::span<const FontCandidate> candidates,
    const layout::TextStyle& style,
    bool want_bold,
    bool want_italic);

// The usable installed faces still to try, consumed from the front.
struct InstalledFaceCursor {
    std::span<const font_mapping::InstalledFace> faces{};
};

// The next face of the cursor that may be used and is loaded for editing, as
// a candidate; none when the cursor is exhausted.
[[nodiscard]] std::optional<FontCandidate> next_usable_installed_face(InstalledFaceCursor& cursor);

// The family names the font picker offers: the normalised names of the page's
// fonts that have a dictionary and no load problem, then the catalogue's
// names; blank names left out, repeats kept.
[[nodiscard]] std::vector<std::string> offerable_font_family_names(
    std::span<const PageFontSource> page_sources, std::span<const std::string> catalogue_names);

// Stable, by the Unicode lower-case form of each name compared byte by byte.
void sort_family_names(std::vector<std::string>& names);

} // namespace quorvane::core::text_edit::api
