// Byte-level cryptography of the standard security handler (ISO 32000-2, 7.6):
// RC4, AES-CBC, MD5, SHA-256/384/512 and random bytes, all through OpenSSL 3.
// Bytes travel as std::string, the form PDF strings and stream data have in the
// object layer. Every function is safe to call from several threads at once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <expected>
#include <initializer_list>
#include <string>
#include <string_view>

namespace quorvane::core::pdf {

// A failure of a cryptographic primitive; `message` is English and self-contained.
struct CryptoError {
    std::string message{};
};

enum class HashAlgorithm : std::uint8_t { Md5, Sha256, Sha384, Sha512 };

// The digest of the concatenation of `parts` (16, 32, 48 or 64 bytes).
[[nodiscard]] std::expected<std::string, CryptoError>
hash(HashAlgorithm algorithm, std::initializer_list<std::string_view> parts);

[[nodiscard]] std::expected<std::string, CryptoError> md5(std::string_view data);
[[nodiscard]] std::expected<std::string, CryptoError> sha256(std::string_view data);

// RC4 of `data` under `key` (1 to 256 bytes); encryption and decryption are the same.
// RC4 lives in OpenSSL's legacy provider, which is loaded into a private library
// context; an error tells when it is missing.
[[nodiscard]] std::expected<std::string, CryptoError>
rc4(std::string_view key, std::string_view data);

enum class CbcPadding : std::uint8_t {
    None,  // data must be a multiple of 16 bytes
    Pkcs7, // 1 to 16 bytes, each holding the padding length (ISO 32000-2, 7.6.3)
};

// AES in CBC mode; the key length (16, 24 or 32 bytes) selects AES-128/192/256,
// `iv` must be 16 bytes. The result holds the ciphertext only, without the IV.
[[nodiscard]] std::expected<std::string, CryptoError> aes_cbc_encrypt(
    std::string_view key, std::string_view iv, std::string_view plain, CbcPadding padding);

// The inverse of aes_cbc_encrypt. With Pkcs7 the ciphertext must be a non-empty
// multiple of 16 bytes and its padding well formed; otherwise an error, never a
// partial result.
[[nodiscard]] std::expected<std::string, CryptoError> aes_cbc_decrypt(
    std::string_view key, std::string_view iv, std::string_view cipher, CbcPadding padding);

// `count` bytes from OpenSSL's cryptographically secure generator.
[[nodiscard]] std::expected<std::string, CryptoError> random_bytes(std::size_t count);

} // namespace quorvane::core::pdf
