// A face the editor chose (an installed face loaded for editing or a built-in
// one) written into the document as a new font: a composite font with
// Identity-H codes whose program is the subset of the face covering a text,
// glyph identifiers kept, with its widths and a ToUnicode map.
#pragma once

#include "core/src/error/core_error.hpp"
#include "core/src/pdf/document.hpp"
#include "core/src/pdf/object_id.hpp"
#include "core/src/text_edit/api/substitute_font_face.hpp"
#include "core/src/text_edit/fonts/pdf_font.hpp"

#include <expected>
#include <memory>
#include <string_view>
#include <vector>

namespace quorvane::core::text_edit::writer {

struct LoadedFontProgram {
    pdf::ObjectId font{};                            // the new Type0 font dictionary
    std::shared_ptr<const fonts::PdfFont> encoder{}; // encodes text into the font's codes
    std::vector<char32_t> missing{};                 // characters of the text the face lacks
};

// Embeds the subset of the face covering `text` (new objects only). An
// installed face not loaded for editing yet is "programme de police pas
// encore chargé"; a face whose subset cannot be made is "sous-ensemble de
// police impossible". When characters are missing nothing is written.
[[nodiscard]] std::expected<LoadedFontProgram, error::CoreError>
loaded_font_program(pdf::Document& document, const api::FaceKey& face, std::string_view text);

} // namespace quorvane::core::text_edit::writer
