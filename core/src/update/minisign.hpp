// Minisign public keys and detached signatures: the form the program accepts
// and the check that decides whether signed data comes from the maker.
#pragma once

#include <array>
#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string_view>

namespace quorvane::core::update {

struct MinisignKey {
    std::array<std::uint8_t, 2> algorithm{};
    std::array<std::uint8_t, 8> key_id{};
    std::array<std::uint8_t, 32> public_key{};
};

enum class SignatureFailure : std::uint8_t {
    KeyUnreadable = 0,       // "clé publique de mise à jour illisible"
    SignatureUnreadable = 1, // "signature du manifeste illisible"
    SignatureInvalid = 2,    // "signature du manifeste invalide"
};

std::string_view signature_failure_text(SignatureFailure failure);

// The first line that is neither blank nor an untrusted comment, Base64 of
// 42 bytes: "E" + "d"/"D", key id, Ed25519 key.
std::optional<MinisignKey> parse_minisign_text(std::string_view key_text);

// Only "ED" signatures (Ed25519 over the BLAKE2b-512 digest of the data) by
// the same key id, with a valid global signature over the trusted comment.
std::expected<void, SignatureFailure> verify_minisign_signature(
    std::string_view key_text, std::span<const std::uint8_t> data, std::span<const std::uint8_t> signature_text);

} // namespace quorvane::core::update
