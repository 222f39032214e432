#include "core/src/object_io/load.hpp"

#include "core/src/pdf/crypto.hpp"
#include "core/src/pdf/parser.hpp"
#include "core/src/pdf/password.hpp"
#include "core/src/pdf/security_algorithms.hpp"
#include "core/src/pdf/serialize.hpp"
#include "core/src/support/utf8.hpp"
#include "core/src/xref_guard/xref_guard.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <utility>

namespace quorvane::core::object_io {

namespace {

error::CoreError damaged(std::string text) {
    return error::core_error_damaged_structure(std::move(text));
}

constexpr std::string_view owner_not_supported = "mot de passe propriétaire non pris en charge";
constexpr std::string_view user_not_representable = "mot de passe utilisateur non représentable";

// The object the trailer's /Encrypt names, when it is a reference to an object
// that exists (a direct dictionary is not an encryption).
const pdf::Object* resolved_encrypt(const pdf::Document& document) {
    const pdf::Object* encrypt = document.trailer.get("Encrypt");
    if (encrypt == nullptr || !encrypt->as_reference()) {
        return nullptr;
    }
    auto resolved = document.dereference(*encrypt);
    return resolved ? resolved->object : nullptr;
}

const pdf::Dictionary* resolved_encrypt_dictionary(const pdf::Document& document) {
    const pdf::Object* encrypt = resolved_encrypt(document);
    return encrypt != nullptr ? std::get_if<pdf::Dictionary>(&encrypt->value) : nullptr;
}

std::optional<std::int64_t> integer_entry(const pdf::Dictionary& dict, std::string_view key) {
    const pdf::Object* value = dict.get(key);
    if (value == nullptr) {
        return std::nullopt;
    }
    auto i = value->as_integer();
    return i ? std::optional<std::int64_t>(*i) : std::nullopt;
}

// The first string of the trailer's /ID, which must be an array.
std::optional<std::string> first_file_id(const pdf::Document& document) {
    const pdf::Object* id = document.trailer.get("ID");
    if (id == nullptr) {
        return std::nullopt;
    }
    auto resolved = document.dereference(*id);
    if (!resolved) {
        return std::nullopt;
    }
    auto array = resolved->object->as_array();
    if (!array || (*array)->items.empty()) {
        return std::nullopt;
    }
    auto first = document.dereference((*array)->items.front());
    if (!first) {
        return std::nullopt;
    }
    auto s = first->object->as_string();
    return s ? std::optional<std::string>((*s)->bytes) : std::nullopt;
}

std::string latin1_to_utf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() * 2);
    for (const char b : bytes) {
        support::append_utf8(out, static_cast<unsigned char>(b));
    }
    return out;
}

// Where the padding string begins in a padded user password: the first
// position within the first 32 bytes from which the rest (at most 32 bytes)
// begins the padding string, else 32 when the bytes beyond are such a beginning.
std::optional<std::size_t> user_password_length(std::string_view padded) {
    const std::string_view padding = pdf::password_padding();
    const auto padding_starts = [&](std::size_t i) {
        const std::string_view rest = padded.substr(i);
        return rest.size() <= padding.size() && padding.substr(0, rest.size()) == rest;
    };
    const std::size_t limit = std::min<std::size_t>(padded.size(), 32);
    for (std::size_t i = 0; i < limit; ++i) {
        if (padding_starts(i)) {
            return i;
        }
    }
    if (padding_starts(limit)) {
        return limit;
    }
    return std::nullopt;
}

// Owner-password recovery for one candidate: the padded user password that
// /O holds under it, when that password passes the user check.
std::optional<std::string>
padded_user_password_for_candidate(const pdf::Document& document, std::string_view candidate) {
    const pdf::Dictionary* encrypt = resolved_encrypt_dictionary(document);
    if (encrypt == nullptr) {
        return std::nullopt;
    }
    const std::optional<std::int64_t> r = integer_entry(*encrypt, "R");
    const pdf::Object* o_value = encrypt->get("O");
    const auto* o = o_value != nullptr ? std::get_if<pdf::String>(&o_value->value) : nullptr;
    if (!r || o == nullptr) {
        return std::nullopt;
    }
    const std::optional<std::int64_t> v = integer_entry(*encrypt, "V");
    const std::int64_t bits = integer_entry(*encrypt, "Length").value_or(v == 4 ? 128 : 40);
    const std::int64_t n = *r == 2 ? 5 : bits / 8;
    if (*r < 2 || *r > 4 || n < 5 || n > 16) {
        return std::nullopt;
    }
    auto padded = pdf::padded_user_password_from_owner_r2_to_r4(
        candidate, o->bytes, static_cast<int>(*r), static_cast<std::size_t>(n));
    if (!padded) {
        return std::nullopt;
    }

    // The recovered password must pass the user check (Algorithm 4 or 5).
    auto handler = pdf::read_encryption_dictionary(*encrypt);
    if (!handler) {
        return std::nullopt;
    }
    auto key = compute_file_key_r2_to_r4(*handler, document, *padded);
    const std::optional<std::string> first_id = first_file_id(document);
    if (!key || !first_id) {
        return std::nullopt;
    }
    auto expected_u = pdf::user_value_r2_to_r4(*key, handler->r, *first_id);
    const std::size_t compared = handler->r == 2 ? 32 : 16;
    if (!expected_u || handler->u.size() < compared ||
        std::string_view(*expected_u).substr(0, compared) !=
            std::string_view(handler->u).substr(0, compared)) {
        return std::nullopt;
    }
    return std::move(*padded);
}

// Once a recovered candidate passed the check: the file key of the padded user password,
// its text, and a parse with that text that must reproduce the key.
std::expected<pdf::ObjectLevelDocument, error::CoreError> load_with_recovered_user_password(
    std::span<const std::uint8_t> bytes, const pdf::Document& document, std::string_view padded) {
    const pdf::Object* encrypt = resolved_encrypt(document);
    if (encrypt == nullptr) {
        return std::unexpected(decryption_error_from_layer(
            pdf::ObjectError::decryption("the trailer's /Encrypt does not resolve")));
    }
    auto dict = encrypt->as_dict();
    if (!dict) {
        return std::unexpected(decryption_error_from_layer(dict.error()));
    }
    auto handler = pdf::read_encryption_dictionary(**dict);
    if (!handler) {
        return std::unexpected(decryption_error_from_layer(handler.error()));
    }
    auto key = compute_file_key_r2_to_r4(*handler, document, padded);
    if (!key) {
        return std::unexpected(decryption_error_from_layer(key.error()));
    }
    const std::optional<std::size_t> split = user_password_length(padded);
    if (!split) {
        return std::unexpected(damaged(std::string(user_not_representable)));
    }
    // The text reaches the layer through PDFDocEncoding: unless that gives the
    // recovered bytes back, it cannot give the same key, and parsing with it
    // would only report a wrong password.
    const std::string_view recovered = padded.substr(0, *split);
    const std::string text = latin1_to_utf8(recovered);
    if (pdf::password_bytes_r2_to_r4(text) != recovered) {
        return std::unexpected(damaged(std::string(user_not_representable)));
    }
    auto reloaded = load_object_document_with_password(bytes, text);
    if (!reloaded) {
        return reloaded;
    }
    if (!reloaded->encryption || reloaded->encryption->file_key != *key) {
        return std::unexpected(damaged(std::string(user_not_representable)));
    }
    return reloaded;
}

// The entries of a trailer that the repaired copy's own trailer (naming only
// the catalog) drops, and that the file's own trailers still hold.
constexpr std::array<std::string_view, 3> restored_trailer_keys = {"Info", "Encrypt", "ID"};

bool has_restored_key(const pdf::Dictionary& dict) {
    return std::ranges::any_of(
        restored_trailer_keys, [&](std::string_view key) { return dict.has(key); });
}

// The file's own last trailer that holds one of those entries: a "trailer"
// dictionary of the original bytes, else a cross-reference stream among the
// objects read.
std::optional<pdf::Dictionary>
original_trailer(std::span<const std::uint8_t> original, const pdf::Document& repaired) {
    const std::string_view text(reinterpret_cast<const char*>(original.data()), original.size());
    constexpr std::size_t max_trailers = 4096;
    std::size_t end = text.size();
    for (std::size_t tried = 0; tried < max_trailers; ++tried) {
        const std::size_t at = text.substr(0, end).rfind("trailer");
        if (at == std::string_view::npos) {
            break;
        }
        auto dict = pdf::parse_direct_object(text.substr(at + 7));
        if (dict) {
            if (const auto* d = std::get_if<pdf::Dictionary>(&dict->value);
                d && has_restored_key(*d)) {
                return *d;
            }
        }
        end = at;
    }
    for (auto it = repaired.objects.rbegin(); it != repaired.objects.rend(); ++it) {
        const auto* stream = std::get_if<pdf::Stream>(&it->second.value);
        if (stream == nullptr || !has_restored_key(stream->dict)) {
            continue;
        }
        const pdf::Object* type = stream->dict.get("Type");
        const auto* name = type != nullptr ? std::get_if<pdf::Name>(&type->value) : nullptr;
        if (name != nullptr && name->bytes == "XRef") {
            return stream->dict;
        }
    }
    return std::nullopt;
}

// The repaired copy ends with a trailer naming only the catalog. That would
// hide the file's encryption (an encrypted file read still enciphered) and its
// document information. A trailer that adds the file's own /Info, /Encrypt and
// /ID is appended and the copy parsed again; if that fails, the first reading
// stands.
void restore_trailer_entries(
    std::span<const std::uint8_t> original,
    std::vector<std::uint8_t>& repaired_bytes,
    pdf::ObjectLevelDocument& parsed) {
    const std::optional<pdf::Dictionary> entries = original_trailer(original, parsed.document);
    const pdf::Object* root = parsed.document.trailer.get("Root");
    if (!entries || root == nullptr) {
        return;
    }
    pdf::Dictionary trailer = parsed.document.trailer;
    bool added = false;
    for (std::string_view key : restored_trailer_keys) {
        const pdf::Object* value = entries->get(key);
        if (value != nullptr && !trailer.has(key)) {
            trailer.set(std::string(key), *value);
            added = true;
        }
    }
    if (!added) {
        return;
    }
    std::vector<std::uint8_t> patched = repaired_bytes;
    const std::string_view open = "\ntrailer\n";
    const std::string_view close = "\n%%EOF\n";
    patched.insert(patched.end(), open.begin(), open.end());
    pdf::write_file_object(patched, pdf::Object{std::move(trailer)});
    patched.insert(patched.end(), close.begin(), close.end());
    auto reparsed = pdf::layer_parse(patched, std::nullopt);
    if (reparsed) {
        parsed = std::move(*reparsed);
        repaired_bytes = std::move(patched);
    }
}

} // namespace

error::CoreError decryption_error_from_layer(const pdf::ObjectError& error) {
    return damaged(fmt::format("déchiffrement : {}", error.message()));
}

std::expected<pdf::ObjectLevelDocument, error::CoreError>
load_object_document_with_password(std::span<const std::uint8_t> bytes, std::string_view password) {
    auto parsed = pdf::layer_parse(bytes, password);
    if (!parsed) {
        return std::unexpected(decryption_error_from_layer(parsed.error()));
    }
    if (resolved_encrypt(parsed->document) != nullptr) {
        return std::unexpected(damaged("déchiffrement impossible"));
    }
    return std::move(*parsed);
}

std::expected<std::string, pdf::ObjectError> compute_file_key_r2_to_r4(
    const pdf::DocumentEncryption& handler,
    const pdf::Document& document,
    std::string_view padded_password) {
    const std::optional<std::string> first_id = first_file_id(document);
    if (!first_id) {
        return std::unexpected(pdf::ObjectError::decryption("the trailer has no /ID string"));
    }
    const pdf::KeyInputsR2to4 inputs{
        .r = handler.r,
        .key_bytes =
            handler.r == 2 ? std::size_t{5} : static_cast<std::size_t>(handler.key_length_bits / 8),
        .o = handler.o,
        .p = handler.p,
        .first_id = *first_id,
        .encrypt_metadata = handler.encrypt_metadata,
    };
    auto key = pdf::file_key_r2_to_r4(padded_password, inputs);
    if (!key) {
        return std::unexpected(pdf::ObjectError::decryption(key.error().message));
    }
    return std::move(*key);
}

std::optional<std::string> user_password_text_from_padded(std::string_view padded) {
    const std::optional<std::size_t> split = user_password_length(padded);
    if (!split) {
        return std::nullopt;
    }
    return latin1_to_utf8(padded.substr(0, *split));
}

std::vector<std::string> owner_password_candidates(std::string_view password) {
    std::vector<std::string> candidates{std::string(password)};
    std::string single_bytes;
    for (std::size_t at = 0; at < password.size();) {
        const support::Utf8Char c = support::decode_utf8_at(password, at);
        if (!c.valid || c.code_point > 0xFF) {
            return candidates;
        }
        at += c.length;
        single_bytes.push_back(static_cast<char>(static_cast<unsigned char>(c.code_point)));
    }
    if (single_bytes != password) {
        candidates.push_back(std::move(single_bytes));
    }
    return candidates;
}

std::expected<pdf::ObjectLevelDocument, error::CoreError>
attempt_with_saslprep_retry(std::string_view password, const PasswordAttempt& attempt) {
    auto first = attempt(password);
    if (first) {
        return first;
    }
    auto prepared = pdf::saslprep(password);
    if (!prepared || *prepared == password) {
        return first;
    }
    return attempt(*prepared);
}

std::expected<pdf::ObjectLevelDocument, error::CoreError> load_object_document_decrypting(
    std::span<const std::uint8_t> bytes, std::optional<std::string_view> password) {
    std::vector<std::uint8_t> repaired;
    auto parsed = pdf::layer_parse(bytes, std::nullopt);
    if (!parsed) {
        const std::string first_error = parsed.error().message();
        std::optional<std::vector<std::uint8_t>> copy =
            xref_guard::rebuild_trailer_for_engine(bytes);
        if (copy) {
            parsed = pdf::layer_parse(*copy, std::nullopt);
        }
        if (!copy || !parsed) {
            return std::unexpected(damaged(fmt::format("lecture : {}", first_error)));
        }
        restore_trailer_entries(bytes, *copy, *parsed);
        repaired = std::move(*copy);
        bytes = repaired;
    }

    const pdf::Object* encrypt = resolved_encrypt(parsed->document);
    if (encrypt == nullptr) {
        return std::move(*parsed);
    }
    const auto* encrypt_dict = std::get_if<pdf::Dictionary>(&encrypt->value);
    if (!parsed->encryption && encrypt_dict != nullptr &&
        pdf::is_identity_only_encryption(*encrypt_dict)) {
        if (password) {
            auto with_password = load_object_document_with_password(bytes, *password);
            if (with_password) {
                return with_password;
            }
        }
        return std::move(*parsed);
    }
    if (!password) {
        return std::unexpected(damaged("document chiffré sans mot de passe utilisable"));
    }

    const std::optional<std::int64_t> r =
        encrypt_dict != nullptr ? integer_entry(*encrypt_dict, "R") : std::nullopt;
    if (r && *r >= 5) {
        return attempt_with_saslprep_retry(*password, [&](std::string_view text) {
            return load_object_document_with_password(bytes, text);
        });
    }

    if (encrypt_dict != nullptr) {
        const std::string first_id = first_file_id(parsed->document).value_or(std::string());
        auto as_user = pdf::authenticate_encryption(
            *encrypt_dict, first_id, *password, pdf::PasswordRoles::UserOnly);
        if (as_user) {
            return load_object_document_with_password(bytes, *password);
        }
    }

    for (const std::string& candidate : owner_password_candidates(*password)) {
        if (auto padded = padded_user_password_for_candidate(parsed->document, candidate)) {
            return load_with_recovered_user_password(bytes, parsed->document, *padded);
        }
    }
    return std::unexpected(damaged(std::string(owner_not_supported)));
}

} // namespace quorvane::core::object_io
