// File bytes and a password to a decrypted object-level document, with the
// encryption it must keep so that it is encrypted again when written.
//
// On top of the object layer's parse (which tries the empty user password on
// every parse and accepts a given user or owner password), this adds a second
// parse of a repaired copy for files whose header or trailer is damaged, a
// retry of AES-256 passwords in their SASLprep form, and, for revisions 2 to
// 4, the recovery of the user password from an owner password, so that a
// document opened with its owner password is decrypted with the right key.
//
// Every failure is DamagedStructure with one of these texts:
//   "lecture : {}"                                    the bytes do not parse
//   "document chiffré sans mot de passe utilisable"   a password is needed, none given
//   "mot de passe propriétaire non pris en charge"    revision 4 or below: neither
//                                                     the user nor an owner password
//   "mot de passe utilisateur non représentable"      the recovered user password
//                                                     has no text that gives its key
//   "déchiffrement : {}"                              the layer refused the password
//                                                     (revisions 5, 6) or the values
//   "déchiffrement impossible"                        the layer kept /Encrypt
// Works only on the bytes it is given; takes no lock; runs on any thread.
#pragma once

#include "core/src/error/core_error.hpp"
#include "core/src/pdf/document.hpp"
#include "core/src/pdf/error.hpp"
#include "core/src/pdf/layer.hpp"
#include "core/src/pdf/security.hpp"

#include <cstdint>
#include <expected>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quorvane::core::object_io {

// The whole algorithm. `password` absent means that the user gave none; an
// empty text is a password like any other.
[[nodiscard]] std::expected<pdf::ObjectLevelDocument, error::CoreError>
load_object_document_decrypting(
    std::span<const std::uint8_t> bytes, std::optional<std::string_view> password);

// One parse with the password handed to the object layer: its failure is
// "déchiffrement : {}", a result whose trailer still resolves /Encrypt is
// "déchiffrement impossible".
[[nodiscard]] std::expected<pdf::ObjectLevelDocument, error::CoreError>
load_object_document_with_password(std::span<const std::uint8_t> bytes, std::string_view password);

// DamagedStructure "déchiffrement : {}" with the layer's text.
[[nodiscard]] error::CoreError decryption_error_from_layer(const pdf::ObjectError& error);

// ISO 32000-1 Algorithm 2 for revisions 2 to 4: the file key from a password
// (padded inside), the handler values and the document's first /ID string,
// which must exist (/ID an array whose first element is a string). The key is
// as long as the handler's key length (5 bytes for revision 2).
[[nodiscard]] std::expected<std::string, pdf::ObjectError> compute_file_key_r2_to_r4(
    const pdf::DocumentEncryption& handler,
    const pdf::Document& document,
    std::string_view padded_password);

// The user password text held in a padded user password (as long as /O,
// normally 32 bytes): the bytes before the padding string begins, read as
// Latin-1 and returned in UTF-8; none when no such split exists.
[[nodiscard]] std::optional<std::string> user_password_text_from_padded(std::string_view padded);

// The owner-password candidates of a typed password: its UTF-8 bytes, then its
// characters as single bytes when every one is at most U+00FF and that differs.
[[nodiscard]] std::vector<std::string> owner_password_candidates(std::string_view password);

// One parse attempt with a password text.
using PasswordAttempt = std::function<std::expected<pdf::ObjectLevelDocument, error::CoreError>(
    std::string_view password)>;

// The AES-256 rule: `attempt` with the password as typed; when that fails and
// its SASLprep form differs (and SASLprep accepts it), the result of a second
// attempt with that form; otherwise the first failure.
[[nodiscard]] std::expected<pdf::ObjectLevelDocument, error::CoreError>
attempt_with_saslprep_retry(std::string_view password, const PasswordAttempt& attempt);

} // namespace quorvane::core::object_io
