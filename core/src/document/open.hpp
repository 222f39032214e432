// Opening a PDF file's bytes into an open-document handle. Every way of
// opening a document goes through here: the application's open job, the
// engine's jobs and the batch conversion. Besides loading the bytes into the
// engine (with its repairs), it records cheap facts read from the raw bytes,
// which later operations use to skip work, and creates the appearances of
// form fields that the file asks the viewer to build (/NeedAppearances) where
// the engine's own would be missing or could not show the text. No file
// access happens here.
#pragma once

#include "core/src/document/open_document.hpp"
#include "core/src/engine/pdf_engine.hpp"
#include "core/src/error/core_error.hpp"

#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace quorvane::core::document {

// Opens `bytes` (consumed) with `password` (copied into the handle as given;
// an empty password is a password). Takes the engine lock for the whole call
// (re-entrantly). The only failure is the engine load's: PasswordRequired,
// NotPdf, TruncatedPdf, EngineFailure … A failed appearance pass is logged
// ("apparences manquantes du formulaire non créées : {}") and the document
// opens from the given bytes.
std::expected<OpenDocument, error::CoreError> open_document_with_engine(
    const engine::PdfEngine& engine,
    std::vector<std::uint8_t> bytes,
    const std::optional<std::string>& password);

// The facts read from the raw bytes (plain substring tests, no parsing).
struct ByteFacts {
    // "/Link", "/Dests" or "/ObjStm" (an object stream may hide either).
    bool names_links = false;
    // "/Image" followed by white space or a delimiter, or ending the bytes.
    bool names_images = false;
    // "/UserUnit" or "/ObjStm".
    bool may_use_user_unit = false;
    // "/NeedAppearances" or "/ObjStm", and no "/ByteRange" (never rewrite a
    // signed file while opening it).
    bool wants_appearance_pass = false;
};

ByteFacts read_byte_facts(std::span<const std::uint8_t> bytes);

bool bytes_may_use_user_unit(std::span<const std::uint8_t> bytes);

} // namespace quorvane::core::document
