#include "core/src/document/signatures/signature_state.hpp"

#include "core/src/document/open_document.hpp"
#include "core/src/engine/engine_lock.hpp"
#include "core/src/support/logging.hpp"

#include <algorithm>
#include <cstddef>
#include <vector>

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

bool bytes_keep_signed_revision(const OpenDocument& document, std::span<const std::uint8_t> bytes) {
    if (document.signature_state.tag == SignatureTag::Unsigned) {
        return true;
    }
    const std::uint64_t signed_length = document.signature_state.signed_length;
    engine::EngineLockGuard lock = engine::acquire_engine_lock();
    const std::vector<std::uint8_t>& current = document.engine_document->document().bytes();
    const bool kept = signed_length <= current.size() && signed_length <= bytes.size() &&
                      std::equal(current.begin(), current.begin() + static_cast<std::ptrdiff_t>(signed_length), bytes.begin());
    engine::release_engine_lock(std::move(lock));
    return kept;
}

} // namespace quorvane::core::document::signatures
