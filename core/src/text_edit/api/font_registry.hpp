// The process-wide registry of substitute faces: every built-in or installed
// face is parsed once and shared by every document and thread. Entries are
// never removed.
#pragma once

#include "core/src/text_edit/api/substitute_font_face.hpp"

#include <cstdint>
#include <memory>
#include <string>

namespace quorvane::core::text_edit::api {

// The registered face behind `font` (the same object), or null.
[[nodiscard]] std::shared_ptr<const SubstituteFontFace>
find_registered_font(const std::shared_ptr<const fonts::PdfFont>& font);

// The registered face for `key`; for a built-in key not yet registered, the
// face built from the program's own font file, registered first. Null for an
// installed key that is not registered and for a built-in file that does not
// parse. The registry's lock is held while a built-in face is parsed.
[[nodiscard]] std::shared_ptr<const SubstituteFontFace> embedded_fallback_font(const FaceKey& key);

// Inserts `face` under its key, replacing any face there; returns it.
std::shared_ptr<const SubstituteFontFace>
register_face(std::shared_ptr<const SubstituteFontFace> face);

[[nodiscard]] std::shared_ptr<const SubstituteFontFace> lookup_face(const FaceKey& key);

// The registered face of an installed font file, or the face built from the
// file's bytes (read once per process) and registered; null when the file
// cannot be read or parsed.
[[nodiscard]] std::shared_ptr<const SubstituteFontFace>
installed_substitute_font(const font_mapping::InstalledFace& face);

// The name of a built-in face: the PostScript name of its name table, or
// else its file name without folder and ".ttf". Style: bold + 2 x italic.
[[nodiscard]] std::string embedded_face_name(std::uint8_t family, std::uint8_t style);

} // namespace quorvane::core::text_edit::api
