// The standard security handler of the object layer (ISO 32000-2, 7.6): reading
// an encryption dictionary, authenticating a password, decrypting and encrypting
// the strings and streams of objects, and building a new protection (revision 4
// with AES-128, revision 6 with AES-256).
//
// Supported: revisions 2 to 4 with RC4 keys of 40 to 128 bits (V 1, 2, 4) and
// the AESV2 crypt filter (V 4), revisions 5 and 6 with AESV3 (V 5); crypt filters
// through /CF, /StmF and /StrF (Identity included) and the /Crypt filter of a
// single stream. Not supported: V 3, public-key handlers, /EFF (embedded files
// follow /StmF).
//
// What decrypt_object and encrypt_object leave alone by themselves:
//   - the object whose id is DocumentEncryption::encrypt_dict_id (when set);
//   - cross-reference streams (/Type /XRef), entirely;
//   - the data of /Type /Metadata streams when EncryptMetadata is false (V 4, 5);
//   - the hexadecimal /Contents of a signature dictionary (/Type /Sig or
//     /DocTimeStamp, or no /Type and a /ByteRange), as ISO 32000-2 7.6.2 says.
// What the caller must do itself, because one object does not show it:
//   - never pass the trailer or an encryption dictionary that is not stored under
//     encrypt_dict_id (a direct /Encrypt dictionary, for instance);
//   - pass an object stream (/Type /ObjStm) as a whole: its data is decrypted
//     with the object stream's id, and the objects read out of it are plain
//     (their strings are not encrypted on their own), so they are not passed here.
//     Likewise, when writing object streams, encrypt the stream, not its members.
//
// Every function is a pure function of its inputs (apart from the random IVs and
// salts) and may run on any thread; a DocumentEncryption can be shared read-only
// by several threads.
#pragma once

#include "core/src/pdf/document.hpp"
#include "core/src/pdf/error.hpp"
#include "core/src/pdf/object.hpp"

#include <cstdint>
#include <expected>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace quorvane::core::pdf {

// How a crypt filter transforms data. None: data passes unchanged (Identity, or
// /CFM /None). Unknown: a /CFM this handler does not know; using it is an error.
enum class CryptMethod : std::uint8_t { None, Rc4, AesV2, AesV3, Unknown };

// The security handler state of a decrypted document: what the encryption
// dictionary said and the file key. It is enough to encrypt the document again
// with the same key and values (encrypt_document) and to write its /Encrypt.
struct DocumentEncryption {
    int v = 0;                    // /V
    int r = 0;                    // /R
    int key_length_bits = 0;      // 40 to 128 for RC4 and AESV2 handlers, 256 for V 5
    bool encrypt_metadata = true; // /EncryptMetadata; always true below V 4
    std::map<std::string, CryptMethod> crypt_filters{}; // /CF: name -> method (V 4, 5)
    std::string stream_filter = "Identity";             // /StmF (V 4, 5)
    std::string string_filter = "Identity";             // /StrF (V 4, 5)
    std::string file_key{};                             // 5 to 16 bytes, or 32 for V 5
    std::string o{}; // /O, /OE, /U, /UE, /Perms as stored (empty when absent)
    std::string oe{};
    std::string u{};
    std::string ue{};
    std::string perms{};
    std::int32_t p = 0;                        // /P
    std::optional<ObjectId> encrypt_dict_id{}; // the dictionary's id in the file

    // The /Encrypt dictionary to write, keys in this order (each when it applies):
    // /Filter /Standard, /V, /R, /Length (V 2 to 4), /EncryptMetadata (V 4, 5),
    // /O, /U, /P, /CF (V 4, 5), /StmF, /StrF (V 4, 5), /OE, /UE, /Perms (R 5, 6).
    // Binary strings are hexadecimal; crypt filters of an Unknown method are left out.
    [[nodiscard]] Dictionary encrypt_dictionary() const;

    friend bool operator==(const DocumentEncryption&, const DocumentEncryption&) = default;
};

// The method the handler uses for strings and for stream data by default.
[[nodiscard]] CryptMethod string_method(const DocumentEncryption& encryption);
[[nodiscard]] CryptMethod stream_method(const DocumentEncryption& encryption);

// Reads an encryption dictionary (its values direct) into a DocumentEncryption
// without a file key. Errors (code Decryption): /Filter not /Standard, V or R
// unsupported, an invalid key length, /O, /U or /P missing or of the wrong type.
[[nodiscard]] std::expected<DocumentEncryption, ObjectError>
read_encryption_dictionary(const Dictionary& encrypt_dict);

// True when the dictionary encrypts nothing: /V is 4 or 5, /StmF and /StrF are
// each absent or /Identity, and /CF (when a dictionary) has no entry /Identity.
[[nodiscard]] bool is_identity_only_encryption(const Dictionary& encrypt_dict);

enum class PasswordRoles : std::uint8_t {
    UserOnly,      // Algorithm 6 (revisions 2 to 4) or 11 (5, 6) only
    UserThenOwner, // then Algorithm 7 or 12 when the user check fails
};

// Authenticates `password_utf8` against the dictionary and returns the record
// with its file key (encrypt_dict_id left unset: the caller knows it).
// The text is turned into bytes for the revision: PDFDocEncoding for revisions 2
// to 4 (characters PDFDocEncoding lacks are left out), SASLprep for 5 and 6
// (cut to 127 bytes; a text SASLprep refuses fails). It is tried as the user
// password first and then, with UserThenOwner, as the owner password; an owner
// password yields the same file key as the user password. `first_id` is the
// first string of the trailer's /ID (empty when the trailer has none).
// A wrong password is ObjectError::Code::Decryption "incorrect password".
// A parse without a password should try the empty text with UserOnly.
[[nodiscard]] std::expected<DocumentEncryption, ObjectError> authenticate_encryption(
    const Dictionary& encrypt_dict,
    std::string_view first_id,
    std::string_view password_utf8,
    PasswordRoles roles = PasswordRoles::UserThenOwner);

// The same with password bytes already converted for the revision (for example
// a padded user password recovered from /O), tried as the user password only.
[[nodiscard]] std::expected<DocumentEncryption, ObjectError> authenticate_user_password_bytes(
    const Dictionary& encrypt_dict, std::string_view first_id, std::string_view password_bytes);

// Decrypts, in place, every string of `object` (arrays and dictionaries walked,
// at most 512 levels deep) and a stream's data, under the key of object `id`.
// A stream whose /Filter starts with /Crypt uses the crypt filter its
// /DecodeParms /Name gives (Identity when absent); /Crypt stays in /Filter, so
// encrypt_object finds it again. The exemptions listed at the top are honoured.
// AES data is IV + CBC ciphertext with checked PKCS #7 padding; a length that is
// not a multiple of 16 or a bad padding is an error (empty data stays empty).
// When a stream's size changes, /Length is set to it (a direct integer).
// On error the object may be partly decrypted.
[[nodiscard]] std::expected<void, ObjectError>
decrypt_object(const DocumentEncryption& encryption, ObjectId id, Object& object);

// The inverse of decrypt_object: encrypts strings and stream data in place for
// object `id`, AES with a fresh random 16-byte IV per string or stream. When a
// stream's size changes (AES), its /Length is set to the new size.
[[nodiscard]] std::expected<void, ObjectError>
encrypt_object(const DocumentEncryption& encryption, ObjectId id, Object& object);

// Prepares a decrypted document for writing: refuses a document whose trailer
// still resolves /Encrypt (ObjectError Encryption "document is already
// encrypted"), encrypts every object in place with its own id, then stores
// encrypt_dictionary() under encrypt_dict_id when nothing is stored there, else
// under a new number (see encryption_with_free_dict_id), and sets the trailer's
// /Encrypt to it. /ID stays as it is.
[[nodiscard]] std::expected<void, ObjectError>
encrypt_document(Document& document, const DocumentEncryption& encryption);

// A copy of `encryption` whose encrypt_dict_id names a number free in
// `document`: the old id when nothing else is stored there, else the next new
// number. The security handler leaves the object under that id in clear and
// the dictionary is stored there, so no object of the document may hold it.
[[nodiscard]] std::expected<DocumentEncryption, ObjectError>
encryption_with_free_dict_id(const Document& document, const DocumentEncryption& encryption);

// A new revision 4 protection (V 4, AESV2 crypt filter /StdCF, 128-bit key,
// metadata encrypted): the owner password, then the user password, are converted
// to PDFDocEncoding; /O by Algorithm 3 (an empty owner password stands for the
// user password), the file key by Algorithm 2 over `first_id`, /U by Algorithm 5.
[[nodiscard]] std::expected<DocumentEncryption, ObjectError> new_protection_r4(
    std::string_view user_password_utf8,
    std::string_view owner_password_utf8,
    std::int32_t permissions,
    std::string_view first_id);

// A new revision 6 protection (V 5, AESV3 crypt filter /StdCF, metadata
// encrypted) around a 32-byte file key the caller draws: the owner, then the
// user password are prepared with SASLprep (a refusal is an error naming the
// reason); /U and /UE by Algorithm 8, /O and /OE by Algorithm 9, /Perms by
// Algorithm 10. The salts and /Perms filler come from the OpenSSL generator.
[[nodiscard]] std::expected<DocumentEncryption, ObjectError> new_protection_r6(
    std::string_view user_password_utf8,
    std::string_view owner_password_utf8,
    std::int32_t permissions,
    std::string_view file_key);

} // namespace quorvane::core::pdf
