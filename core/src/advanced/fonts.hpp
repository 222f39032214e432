// The simple fonts of a document as font embedding sees them: which lack a
// font program, and which of those the program can embed.
#pragma once

#include "core/src/pdf/document.hpp"
#include "core/src/pdf/object_id.hpp"

#include <vector>

namespace quorvane::core::advanced {

struct DocumentFont {
    pdf::ObjectId id{};
    // The /FontDescriptor (when there is one) holds no /FontFile,
    // /FontFile2 or /FontFile3.
    bool lacks_program = false;
    friend bool operator==(const DocumentFont&, const DocumentFont&) = default;
};

// Every font dictionary of the object table whose /Subtype is Type1,
// MMType1 or TrueType, in object order.
std::vector<DocumentFont> list_document_fonts(const pdf::Document& document);

// The fonts that lack a program and can be embedded: not a symbol font by
// name (the lower-cased /BaseFont contains "symbol", "dingbat" or
// "wingding"), and not a symbolic font (descriptor flag 4) without /Encoding
// unless it is a TrueType font.
std::vector<pdf::ObjectId> list_embeddable_fonts(const pdf::Document& document);

} // namespace quorvane::core::advanced
