// The arithmetic of the standard security handler (ISO 32000-2, 7.6.4), on bytes:
// password padding, file keys, the /O, /U, /OE, /UE and /Perms values, and the
// per-object keys. Passwords here are bytes already converted for the revision
// (PDFDocEncoding for revisions 2 to 4, SASLprep'd UTF-8 for 5 and 6; see
// password.hpp). No object model is involved; security.hpp builds on these.
#pragma once

#include "core/src/pdf/crypto.hpp"

#include <cstddef>
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

namespace quorvane::core::pdf {

// The 32-byte padding string of Algorithm 2 step a.
[[nodiscard]] std::string_view password_padding() noexcept;

// The password's first 32 bytes completed with the padding string (Algorithm 2 step a).
[[nodiscard]] std::string pad_password(std::string_view password);

// /O or /U of revisions 2 to 4 as the algorithms use it: the first 32 bytes, and a
// shorter value completed with zero bytes (some writers drop trailing NULs).
[[nodiscard]] std::string normalized_r2_to_r4_value(std::string_view value);

// The inputs of Algorithm 2 that come from the encryption dictionary and trailer.
struct KeyInputsR2to4 {
    int r = 0;                   // 2, 3 or 4
    std::size_t key_bytes = 5;   // n: 5 for revision 2, /Length / 8 (5 to 16) otherwise
    std::string_view o{};        // /O (normalized_r2_to_r4_value is applied inside)
    std::int32_t p = 0;          // /P
    std::string_view first_id{}; // first string of the trailer's /ID
    bool encrypt_metadata = true;
};

// Algorithm 2: the file key (n bytes) from a password (padded inside). Revision 4
// with encrypt_metadata false adds FF FF FF FF to the hash.
[[nodiscard]] std::expected<std::string, CryptoError>
file_key_r2_to_r4(std::string_view password, const KeyInputsR2to4& in);

// Algorithm 3: /O (32 bytes) from the owner and user passwords; an empty owner
// password is replaced by the user password, as the standard says.
[[nodiscard]] std::expected<std::string, CryptoError> owner_value_r2_to_r4(
    std::string_view owner_password, std::string_view user_password, int r, std::size_t key_bytes);

// Algorithm 4 (revision 2) and 5 (revisions 3, 4): /U (32 bytes) for a file key.
// Algorithm 5's 16 bytes of arbitrary padding are zeros.
[[nodiscard]] std::expected<std::string, CryptoError>
user_value_r2_to_r4(std::string_view file_key, int r, std::string_view first_id);

// Algorithm 6: the file key when `password` is the user password, nullopt when it
// is not (all 32 bytes of /U compared for revision 2, the first 16 otherwise).
[[nodiscard]] std::expected<std::optional<std::string>, CryptoError>
authenticate_user_r2_to_r4(std::string_view password, const KeyInputsR2to4& in, std::string_view u);

// Algorithm 7 steps a-b: the padded user password (32 bytes) that /O holds under
// `owner_password`; whether it is right shows only when it is then checked as the
// user password (authenticate_user_r2_to_r4).
[[nodiscard]] std::expected<std::string, CryptoError> padded_user_password_from_owner_r2_to_r4(
    std::string_view owner_password, std::string_view o, int r, std::size_t key_bytes);

// Algorithm 2.B (revision 6) or plain SHA-256 (revision 5): the 32-byte hash of
// the password, an 8-byte salt and the user data (/U's 48 bytes for owner checks,
// empty for user checks). The password is used as given (cut it to 127 bytes).
[[nodiscard]] std::expected<std::string, CryptoError>
hash_r5_r6(int r, std::string_view password, std::string_view salt, std::string_view user_data);

// Algorithm 2.A, user half (Algorithm 11 and /UE): the 32-byte file key when
// `password` is the user password, nullopt when it is not. /U must have at least
// 48 bytes and /UE at least 32 (else an error).
[[nodiscard]] std::expected<std::optional<std::string>, CryptoError>
authenticate_user_r5_r6(int r, std::string_view password, std::string_view u, std::string_view ue);

// Algorithm 2.A, owner half (Algorithm 12 and /OE); /O and /U need 48 bytes, /OE 32.
[[nodiscard]] std::expected<std::optional<std::string>, CryptoError> authenticate_owner_r5_r6(
    int r, std::string_view password, std::string_view o, std::string_view oe, std::string_view u);

struct ValuePair {
    std::string value{};     // /U or /O: 48 bytes (hash, validation salt, key salt)
    std::string encrypted{}; // /UE or /OE: the file key under the password (32 bytes)
};

// Algorithm 8: /U and /UE from the user password, the 32-byte file key and 16
// salt bytes (validation salt, then key salt).
[[nodiscard]] std::expected<ValuePair, CryptoError>
user_values_r6(std::string_view password, std::string_view file_key, std::string_view salts);

// Algorithm 9: /O and /OE from the owner password, the file key, /U (48 bytes)
// and 16 salt bytes.
[[nodiscard]] std::expected<ValuePair, CryptoError> owner_values_r6(
    std::string_view password,
    std::string_view file_key,
    std::string_view u,
    std::string_view salts);

// Algorithm 10: /Perms (16 bytes); `filler` gives the 4 arbitrary bytes 12-15.
[[nodiscard]] std::expected<std::string, CryptoError> perms_value(
    std::int32_t p, bool encrypt_metadata, std::string_view file_key, std::string_view filler);

// Algorithm 13: whether /Perms decrypts under the file key to "adb" with the
// given /P and metadata flag.
[[nodiscard]] std::expected<bool, CryptoError> perms_match(
    std::string_view perms, std::int32_t p, bool encrypt_metadata, std::string_view file_key);

// Algorithm 1: the key of one object: MD5 of the file key, the low 3 bytes of
// the object number and 2 of the generation (least significant first), and
// "sAlT" for AES; the first min(n + 5, 16) bytes.
[[nodiscard]] std::expected<std::string, CryptoError> object_key_r2_to_r4(
    std::string_view file_key, std::uint32_t number, std::uint16_t generation, bool aes);

} // namespace quorvane::core::pdf
