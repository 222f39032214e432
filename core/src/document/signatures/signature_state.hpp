// What an open document knows about its signatures: whether the file was
// signed when it was opened, and whether a full rewrite has since made the
// signatures unable to survive the next save.
#pragma once

#include "core/src/engine/engine_document.hpp"
#include "core/src/engine/open_document_core.hpp"

#include <cstdint>
#include <span>

namespace quorvane::core::document {
class OpenDocument;
}

namespace quorvane::core::document::signatures {

// The types live with the engine-level part of the handle, so that the save's
// byte production below this module can carry them.
using engine::SignatureState;
using engine::SignatureTag;

// Signed when the engine lists a signature whose contents are not empty
// (FPDF_GetSignatureCount, FPDF_GetSignatureObject,
// FPDFSignatureObj_GetContents asked for the length only); the scan stops at
// the first such signature. signed_length is left 0. The caller holds the
// engine lock.
SignatureTag scan_signatures(const engine::LoadedPdfiumDocument& document);

// Called before a full rewrite of the document is installed or written: a
// Signed document logs "document signé réécrit : les signatures ne
// survivront pas à l'enregistrement" (info, quorvane_core::document::signatures)
// and becomes Lost. Does nothing otherwise, so the line appears at most once
// per handle.
void warn_signatures_lost_on_rewrite(OpenDocument& document);

// Whether `bytes`, about to become the document's, still begin with the
// revision that was signed (the first signed_length bytes of the engine
// document's current bytes): then its signatures survive them. True for a
// document that was not signed. Takes the engine lock (re-entrant).
bool bytes_keep_signed_revision(const OpenDocument& document, std::span<const std::uint8_t> bytes);

} // namespace quorvane::core::document::signatures
