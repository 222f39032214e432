// The object layer's entry point for file bytes: parse, then decrypt with the
// standard security handler when the file is encrypted.
#pragma once

#include "core/src/pdf/document.hpp"
#include "core/src/pdf/error.hpp"
#include "core/src/pdf/limits.hpp"
#include "core/src/pdf/security.hpp"

#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string_view>

namespace quorvane::core::pdf {

// A parsed document with the encryption it was decrypted with, so that it can
// be encrypted again when written.
struct ObjectLevelDocument {
    Document document{};
    std::optional<DocumentEncryption> encryption{};
};

// Parses `bytes` (recovering damaged cross-reference data) and, when the
// trailer's /Encrypt is a reference to a dictionary:
// - tries the empty user password first, on every parse;
// - when that fails and `password` is given, authenticates it (as the user
//   password, then as the owner password); failing that, the parse fails
//   with the handler's error;
// - when that fails and no password is given, logs the warning "PDF is
//   encrypted and requires a password" and returns the document as parsed:
//   still enciphered, /Encrypt kept, no encryption attached;
// - once authenticated, decrypts every object (object streams as a whole,
//   before the objects in them are read; the handler leaves the encryption
//   dictionary, cross-reference streams and, when /EncryptMetadata is false,
//   metadata streams alone), removes /Encrypt from the trailer and the
//   encryption dictionary from the table, and attaches the encryption with
//   the dictionary's id. An object that fails to decrypt (a damaged AES
//   string, say) is kept as stored, with a warning in the log.
// An /Encrypt that is not a reference to a dictionary is not an encryption:
// the document is returned as parsed.
// Fails only when the bytes do not parse (no header, nothing recoverable) or
// a given password does not authenticate. Runs on any thread; takes no lock.
[[nodiscard]] std::expected<ObjectLevelDocument, ObjectError>
layer_parse(std::span<const std::uint8_t> bytes,
            std::optional<std::string_view> password,
            const Limits& limits = {});

} // namespace quorvane::core::pdf
