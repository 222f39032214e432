// The faces edited text may be drawn with when the document's own font cannot
// show it: installed faces of the font's family or of its stand-ins, loaded
// once per process into the font registry, and the six built-in families,
// ranked by how much of a text they cover.
#pragma once

#include "core/src/error/core_error.hpp"
#include "core/src/font_mapping/installed_fonts.hpp"
#include "core/src/text_edit/api/substitute_font_face.hpp"
#include "core/src/text_edit/fonts/pdf_font.hpp"

#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvane::core::text_edit::api {

// A family of the installed-font index: its name as the index spells it and
// copies of its faces.
struct InstalledFamilyCopy {
    std::string name{};
    std::vector<font_mapping::InstalledFace> faces{};
};

// The first family of the published installed-font index whose name has the
// family key `key` (split_font_name_family_style); none without an index.
[[nodiscard]] std::optional<InstalledFamilyCopy> find_installed_family(std::string_view key);

// Loads an installed face for editing, through the font registry: a face
// that forbids embedding, allows only its bitmaps, has no usable outlines or
// is a CFF face inside a collection is refused (FontUnavailable with the
// face's full name); a face already registered is returned as it is;
// otherwise the file is read through the font-file cache (its error is
// returned), parsed ("police indisponible : fichier illisible : {path}" when
// it does not parse) and registered, replacing a face another thread
// registered meanwhile.
[[nodiscard]] std::expected<std::shared_ptr<const SubstituteFontFace>, error::CoreError>
load_font_face_for_editing(const font_mapping::InstalledFace& face);

// FontUnavailable for `face`: "police indisponible : fichier illisible : {path}".
[[nodiscard]] error::CoreError font_file_unreadable_error(const font_mapping::InstalledFace& face);

// The built-in family that covers `text` best for a font of this description.
struct EmbeddedClassChoice {
    std::vector<char32_t> missing{}; // ascending, without repeats
    bool bold = false;
    bool italic = false;
    std::uint8_t family = 0;
};

// Classes are tried in the order: the font's own class, its default class
// (1 for serif, else 0), Noto Sans (5), then the others from 0 to 4; the
// first that has a glyph for every character of the text (control
// characters left out) wins, else the one missing fewest (earlier on ties).
[[nodiscard]] EmbeddedClassChoice
choose_embedded_class_for_text(const fonts::FontInfo& info, std::string_view text);

// An installed face of the font's family or of one of its stand-ins
// (fallback_family_candidates), of the font's weight and slant without
// synthesis, already loaded for editing, that has a glyph for `code_point`.
// Never reads a file.
[[nodiscard]] std::shared_ptr<const SubstituteFontFace>
installed_face_for_code_point(const fonts::FontInfo& info, char32_t code_point);

// The face of `faces` that best matches a bold and italic request: slant
// first, then the weight closest to 700 (bold) or 400, a heavier face
// preferred by a bold request at equal distance; the earlier face on ties.
// Null for no faces.
[[nodiscard]] const font_mapping::InstalledFace* closest_installed_face(
    const std::vector<font_mapping::InstalledFace>& faces, bool bold, bool italic);

// Whether `face` shows a bold and italic request without synthesis: not bold
// requested of a face lighter than 600, not italic requested of an upright face.
[[nodiscard]] bool
needs_no_synthesis(const font_mapping::InstalledFace& face, bool bold, bool italic);

} // namespace quorvane::core::text_edit::api
