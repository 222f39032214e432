// The object-level world of the engine: file bytes to an object-level
// document (decrypted, with the encryption it came with) and back.
//
// Neither function touches the rendering engine or shared state: they need no
// lock and run on any thread, on the caller's private copy.
#pragma once

#include "core/src/error/core_error.hpp"
#include "core/src/pdf/layer.hpp"

#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace quorvane::core::object_io {

// Log target of the object-level loading and writing operations.
inline constexpr std::string_view log_target = "quorvane_core::object_io";

// Parses and decrypts the bytes (load_object_document_decrypting, whose error
// is returned unchanged). Page dictionaries written directly in a /Kids array
// become objects of their own (make_direct_page_kids_indirect), with the
// warning "{} pages écrites directement dans /Kids : stockées comme objets".
// When the page-tree root named by the catalog's
// /Pages reference is a dictionary without /Kids, the rendering engine reads it
// as the document's only page: the tree is rebuilt so that this document reads
// it the same way, with the warning "racine de l'arbre des pages sans /Kids :
// lue comme l'unique page, comme PDFium" (a failed rebuild returns the
// document as parsed, silently).
[[nodiscard]] std::expected<pdf::ObjectLevelDocument, error::CoreError>
load_object_document(std::span<const std::uint8_t> bytes, std::optional<std::string_view> password);

// The whole file, encrypted again with the document's encryption when it has
// one (same key and values, fresh AES vectors). Fails with DamagedStructure
// "chiffrement : {}" or "écriture : {}" carrying the object layer's text.
[[nodiscard]] std::expected<std::vector<std::uint8_t>, error::CoreError>
serialize_object_document(pdf::ObjectLevelDocument&& document);

} // namespace quorvane::core::object_io
