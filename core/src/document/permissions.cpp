#include "core/src/document/permissions.hpp"

namespace quorvane::core::document {

namespace {

// Bit n in the numbering of the PDF standard (1 is the lowest bit).
constexpr bool bit(unsigned long word, int n) {
    return (word & (1UL << (n - 1))) != 0;
}

} // namespace

DocumentPermissions
permissions_from_words(int revision, unsigned long in_force, unsigned long user) {
    if (revision == -1 || (in_force & all_permission_bits) == all_permission_bits) {
        return {};
    }
    DocumentPermissions p;
    p.print = bit(user, 3);
    p.copy = bit(user, 5);
    p.modify = bit(user, 4);
    p.annotate = bit(user, 6);
    if (revision < 3) {
        p.print_high_quality = p.print;
        p.fill_forms = p.annotate;
        p.assemble = p.modify;
    } else {
        p.print_high_quality = bit(user, 3) && bit(user, 12);
        p.fill_forms = bit(user, 6) || bit(user, 9);
        p.assemble = bit(user, 4) || bit(user, 11);
    }
    return p;
}

DocumentPermissions
read_document_permissions(const engine::PdfiumBindings& bindings, FPDF_DOCUMENT document) {
    using engine::PdfiumFunctions;
    if (bindings.call<&PdfiumFunctions::FPDF_GetSecurityHandlerRevision>(document) == -1) {
        return {};
    }
    const unsigned long in_force =
        bindings.call<&PdfiumFunctions::FPDF_GetDocPermissions>(document);
    if ((in_force & all_permission_bits) == all_permission_bits) {
        return {};
    }
    const unsigned long user =
        bindings.call<&PdfiumFunctions::FPDF_GetDocUserPermissions>(document);
    const int revision = bindings.call<&PdfiumFunctions::FPDF_GetSecurityHandlerRevision>(document);
    return permissions_from_words(revision, in_force, user);
}

} // namespace quorvane::core::document
