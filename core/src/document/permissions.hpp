// What the document's protection lets the user do, as the engine reports it
// for the password the document was opened with.
#pragma once

#include "core/src/engine/pdfium_bindings.hpp"

namespace quorvane::core::document {

struct DocumentPermissions {
    bool print = true;
    bool print_high_quality = true;
    bool copy = true; // copy and extract
    bool modify = true;
    bool annotate = true;
    bool fill_forms = true;
    bool assemble = true;
    friend bool operator==(const DocumentPermissions&, const DocumentPermissions&) = default;
};

// The bits of the permission word (ISO 32000-2, table 22) that grant
// everything the summary covers: 3, 4, 5, 6, 9, 10, 11 and 12.
inline constexpr unsigned long all_permission_bits = 0xF3C;

// Everything for a document without a security handler, or whose permissions
// in force hold every bit of all_permission_bits (the owner password was
// given); otherwise read from the user permissions: print bit 3, copy bit 5,
// modify bit 4, annotate bit 6; before revision 3 print at high quality is
// print, fill forms is annotate and assemble is modify; from revision 3 print
// at high quality needs bits 3 and 12, fill forms bit 6 or 9, assemble bit 4
// or 11. Never fails. The caller holds the engine lock.
DocumentPermissions
read_document_permissions(const engine::PdfiumBindings& bindings, FPDF_DOCUMENT document);

// The same rules over values already read (revision, permissions in force,
// user permissions).
DocumentPermissions
permissions_from_words(int revision, unsigned long in_force, unsigned long user);

} // namespace quorvane::core::document
