#include "core/src/document/signatures/signature_state.hpp"

#include "core/src/document/open_document.hpp"
#include "core/src/support/logging.hpp"

namespace quorvane::core::document::signatures {

SignatureTag scan_signatures(const engine::LoadedPdfiumDocument& document) {
    using engine::PdfiumFunctions;
    const engine::PdfiumBindings& bindings = document.bindings();
    const int count = bindings.call<&PdfiumFunctions::FPDF_GetSignatureCount>(document.handle());
    for (int i = 0; i < count; ++i) {
        FPDF_SIGNATURE signature =
            bindings.call<&PdfiumFunctions::FPDF_GetSignatureObject>(document.handle(), i);
        if (signature == nullptr) {
            continue;
        }
        // A signature field that was never signed has no contents.
        if (bindings.call<&PdfiumFunctions::FPDFSignatureObj_GetContents>(
                signature, nullptr, 0UL) != 0) {
            return SignatureTag::Signed;
        }
    }
    return SignatureTag::Unsigned;
}

void warn_signatures_lost_on_rewrite(OpenDocument& document) {
    if (document.signature_state.tag != SignatureTag::Signed) {
        return;
    }
    support::logger("quorvane_core::document::signatures")
        ->info("document signé réécrit : les signatures ne survivront pas à l'enregistrement");
    document.signature_state.tag = SignatureTag::Lost;
}

} // namespace quorvane::core::document::signatures
