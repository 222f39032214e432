#include "core/src/pdf/security.hpp"

#include "core/src/pdf/password.hpp"
#include "core/src/pdf/security_algorithms.hpp"

#include <fmt/format.h>

namespace quorvane::core::pdf {

namespace {

std::unexpected<ObjectError> decryption_failure(std::string detail) {
    return std::unexpected(ObjectError::decryption(std::move(detail)));
}

std::unexpected<ObjectError> encryption_failure(std::string detail) {
    return std::unexpected(ObjectError::encryption(std::move(detail)));
}

const char* method_name(CryptMethod method) {
    switch (method) {
    case CryptMethod::None:
        return "None";
    case CryptMethod::Rc4:
        return "V2";
    case CryptMethod::AesV2:
        return "AESV2";
    case CryptMethod::AesV3:
        return "AESV3";
    case CryptMethod::Unknown:
        break;
    }
    return nullptr;
}

CryptMethod method_from_name(std::string_view cfm) {
    if (cfm == "None") {
        return CryptMethod::None;
    }
    if (cfm == "V2") {
        return CryptMethod::Rc4;
    }
    if (cfm == "AESV2") {
        return CryptMethod::AesV2;
    }
    if (cfm == "AESV3") {
        return CryptMethod::AesV3;
    }
    return CryptMethod::Unknown;
}

std::optional<std::int64_t> integer_entry(const Dictionary& dict, std::string_view key) {
    const Object* value = dict.get(key);
    if (value == nullptr) {
        return std::nullopt;
    }
    auto i = value->as_integer();
    return i ? std::optional<std::int64_t>(*i) : std::nullopt;
}

std::optional<std::string_view> name_entry(const Dictionary& dict, std::string_view key) {
    const Object* value = dict.get(key);
    if (value == nullptr) {
        return std::nullopt;
    }
    auto n = value->as_name();
    return n ? std::optional<std::string_view>(*n) : std::nullopt;
}

const std::string* string_entry(const Dictionary& dict, std::string_view key) {
    const Object* value = dict.get(key);
    if (value == nullptr) {
        return nullptr;
    }
    auto s = value->as_string();
    return s ? &(*s)->bytes : nullptr;
}

std::map<std::string, CryptMethod> read_crypt_filters(const Dictionary& encrypt_dict) {
    std::map<std::string, CryptMethod> filters;
    const Object* cf = encrypt_dict.get("CF");
    if (cf == nullptr) {
        return filters;
    }
    auto table = cf->as_dict();
    if (!table) {
        return filters;
    }
    for (const auto& [name, entry] : **table) {
        auto filter = entry.as_dict();
        if (!filter) {
            filters[name] = CryptMethod::Unknown;
            continue;
        }
        const auto cfm = name_entry(**filter, "CFM");
        filters[name] = cfm ? method_from_name(*cfm) : CryptMethod::None;
    }
    return filters;
}

std::expected<int, ObjectError> key_length_bits(const Dictionary& encrypt_dict, int v, int r) {
    if (v == 5) {
        return 256;
    }
    if (v == 1 || r == 2) {
        return 40;
    }
    const auto length = integer_entry(encrypt_dict, "Length");
    if (!length) {
        return v == 4 ? 128 : 40;
    }
    if (*length < 40 || *length > 128 || *length % 8 != 0) {
        return decryption_failure(fmt::format("invalid key length of {} bits", *length));
    }
    return static_cast<int>(*length);
}

std::size_t key_bytes(const DocumentEncryption& e) {
    return e.r == 2 ? 5 : static_cast<std::size_t>(e.key_length_bits / 8);
}

KeyInputsR2to4 key_inputs(const DocumentEncryption& e, std::string_view first_id) {
    return KeyInputsR2to4{
        .r = e.r,
        .key_bytes = key_bytes(e),
        .o = e.o,
        .p = e.p,
        .first_id = first_id,
        .encrypt_metadata = e.encrypt_metadata,
    };
}

String hex_string(std::string bytes) {
    return String{std::move(bytes), StringFormat::Hexadecimal};
}

std::unexpected<ObjectError> incorrect_password() {
    return decryption_failure("incorrect password");
}

// Revisions 2 to 4: user check, then the user password /O holds under the owner password.
std::expected<DocumentEncryption, ObjectError> authenticate_r2_to_r4(
    DocumentEncryption e,
    std::string_view first_id,
    std::string_view password,
    PasswordRoles roles) {
    const KeyInputsR2to4 inputs = key_inputs(e, first_id);
    auto key = authenticate_user_r2_to_r4(password, inputs, e.u);
    if (!key) {
        return decryption_failure(key.error().message);
    }
    if (!*key && roles == PasswordRoles::UserThenOwner) {
        auto padded =
            padded_user_password_from_owner_r2_to_r4(password, e.o, e.r, inputs.key_bytes);
        if (!padded) {
            return decryption_failure(padded.error().message);
        }
        key = authenticate_user_r2_to_r4(*padded, inputs, e.u);
        if (!key) {
            return decryption_failure(key.error().message);
        }
    }
    if (!*key) {
        return incorrect_password();
    }
    e.file_key = std::move(**key);
    return e;
}

std::expected<DocumentEncryption, ObjectError>
authenticate_r5_r6(DocumentEncryption e, std::string_view password, PasswordRoles roles) {
    auto key = authenticate_user_r5_r6(e.r, password, e.u, e.ue);
    if (!key) {
        return decryption_failure(key.error().message);
    }
    if (!*key && roles == PasswordRoles::UserThenOwner) {
        key = authenticate_owner_r5_r6(e.r, password, e.o, e.oe, e.u);
        if (!key) {
            return decryption_failure(key.error().message);
        }
    }
    if (!*key) {
        return incorrect_password();
    }
    e.file_key = std::move(**key);
    return e;
}

} // namespace

CryptMethod string_method(const DocumentEncryption& encryption) {
    if (encryption.v < 4) {
        return CryptMethod::Rc4;
    }
    const auto it = encryption.crypt_filters.find(encryption.string_filter);
    if (it != encryption.crypt_filters.end()) {
        return it->second;
    }
    return encryption.string_filter == "Identity" ? CryptMethod::None : CryptMethod::Unknown;
}

CryptMethod stream_method(const DocumentEncryption& encryption) {
    if (encryption.v < 4) {
        return CryptMethod::Rc4;
    }
    const auto it = encryption.crypt_filters.find(encryption.stream_filter);
    if (it != encryption.crypt_filters.end()) {
        return it->second;
    }
    return encryption.stream_filter == "Identity" ? CryptMethod::None : CryptMethod::Unknown;
}

Dictionary DocumentEncryption::encrypt_dictionary() const {
    Dictionary d;
    d.set("Filter", Name{"Standard"});
    d.set("V", std::int64_t{v});
    d.set("R", std::int64_t{r});
    if (v >= 2 && v <= 4) {
        d.set("Length", std::int64_t{key_length_bits});
    }
    if (v >= 4) {
        d.set("EncryptMetadata", encrypt_metadata);
    }
    d.set("O", hex_string(o));
    d.set("U", hex_string(u));
    d.set("P", std::int64_t{p});
    if (v >= 4) {
        Dictionary filters;
        for (const auto& [name, method] : crypt_filters) {
            const char* cfm = method_name(method);
            if (cfm == nullptr) {
                continue;
            }
            Dictionary filter;
            filter.set("Type", Name{"CryptFilter"});
            filter.set("CFM", Name{cfm});
            filters.set(name, std::move(filter));
        }
        d.set("CF", std::move(filters));
        d.set("StmF", Name{stream_filter});
        d.set("StrF", Name{string_filter});
    }
    if (r >= 5) {
        d.set("OE", hex_string(oe));
        d.set("UE", hex_string(ue));
        d.set("Perms", hex_string(perms));
    }
    return d;
}

std::expected<DocumentEncryption, ObjectError>
read_encryption_dictionary(const Dictionary& encrypt_dict) {
    const auto filter = name_entry(encrypt_dict, "Filter");
    if (!filter) {
        return decryption_failure("the encryption dictionary has no /Filter name");
    }
    if (*filter != "Standard") {
        return decryption_failure(fmt::format("unsupported security handler /{}", *filter));
    }
    const auto v = integer_entry(encrypt_dict, "V").value_or(0);
    const auto r = integer_entry(encrypt_dict, "R");
    if (v != 1 && v != 2 && v != 4 && v != 5) {
        return decryption_failure(fmt::format("unsupported encryption version /V {}", v));
    }
    if (!r) {
        return decryption_failure("the encryption dictionary has no /R integer");
    }
    const bool aes256 = v == 5;
    if (aes256 ? (*r != 5 && *r != 6) : (*r < 2 || *r > 4)) {
        return decryption_failure(fmt::format("unsupported revision /R {} for /V {}", *r, v));
    }
    DocumentEncryption e;
    e.v = static_cast<int>(v);
    e.r = static_cast<int>(*r);
    auto bits = key_length_bits(encrypt_dict, e.v, e.r);
    if (!bits) {
        return std::unexpected(bits.error());
    }
    e.key_length_bits = *bits;

    const auto p = integer_entry(encrypt_dict, "P");
    if (!p) {
        return decryption_failure("the encryption dictionary has no /P integer");
    }
    // Some writers store /P as an unsigned 32-bit number: keep its low 32 bits.
    e.p = static_cast<std::int32_t>(
        static_cast<std::uint32_t>(static_cast<std::uint64_t>(*p) & 0xFFFFFFFFu));
    const std::string* o = string_entry(encrypt_dict, "O");
    const std::string* u = string_entry(encrypt_dict, "U");
    if (o == nullptr || u == nullptr) {
        return decryption_failure(
            fmt::format("the encryption dictionary has no /{} string", o == nullptr ? "O" : "U"));
    }
    e.o = *o;
    e.u = *u;
    for (auto [key, field] :
         {std::pair{"OE", &e.oe}, std::pair{"UE", &e.ue}, std::pair{"Perms", &e.perms}}) {
        if (const std::string* s = string_entry(encrypt_dict, key)) {
            *field = *s;
        }
    }
    if (e.v >= 4) {
        if (const Object* em = encrypt_dict.get("EncryptMetadata")) {
            auto flag = em->as_bool();
            e.encrypt_metadata = flag ? *flag : true;
        }
        e.crypt_filters = read_crypt_filters(encrypt_dict);
        e.stream_filter = std::string(name_entry(encrypt_dict, "StmF").value_or("Identity"));
        e.string_filter = std::string(name_entry(encrypt_dict, "StrF").value_or("Identity"));
    }
    return e;
}

bool is_identity_only_encryption(const Dictionary& encrypt_dict) {
    const auto v = integer_entry(encrypt_dict, "V");
    if (!v || (*v != 4 && *v != 5)) {
        return false;
    }
    for (std::string_view key : {"StmF", "StrF"}) {
        const Object* f = encrypt_dict.get(key);
        if (f == nullptr) {
            continue;
        }
        auto name = f->as_name();
        if (!name || *name != "Identity") {
            return false;
        }
    }
    if (const Object* cf = encrypt_dict.get("CF")) {
        auto table = cf->as_dict();
        if (table && (*table)->has("Identity")) {
            return false;
        }
    }
    return true;
}

std::expected<DocumentEncryption, ObjectError> authenticate_encryption(
    const Dictionary& encrypt_dict,
    std::string_view first_id,
    std::string_view password_utf8,
    PasswordRoles roles) {
    auto e = read_encryption_dictionary(encrypt_dict);
    if (!e) {
        return e;
    }
    if (e->r >= 5) {
        auto bytes = password_bytes_r5_r6(password_utf8);
        if (!bytes) {
            return decryption_failure(bytes.error().message);
        }
        return authenticate_r5_r6(std::move(*e), *bytes, roles);
    }
    return authenticate_r2_to_r4(
        std::move(*e), first_id, password_bytes_r2_to_r4(password_utf8), roles);
}

std::expected<DocumentEncryption, ObjectError> authenticate_user_password_bytes(
    const Dictionary& encrypt_dict, std::string_view first_id, std::string_view password_bytes) {
    auto e = read_encryption_dictionary(encrypt_dict);
    if (!e) {
        return e;
    }
    if (e->r >= 5) {
        return authenticate_r5_r6(
            std::move(*e), password_bytes.substr(0, 127), PasswordRoles::UserOnly);
    }
    return authenticate_r2_to_r4(std::move(*e), first_id, password_bytes, PasswordRoles::UserOnly);
}

std::expected<DocumentEncryption, ObjectError> new_protection_r4(
    std::string_view user_password_utf8,
    std::string_view owner_password_utf8,
    std::int32_t permissions,
    std::string_view first_id) {
    const std::string owner = password_bytes_r2_to_r4(owner_password_utf8);
    const std::string user = password_bytes_r2_to_r4(user_password_utf8);
    DocumentEncryption e;
    e.v = 4;
    e.r = 4;
    e.key_length_bits = 128;
    e.encrypt_metadata = true;
    e.crypt_filters = {{"StdCF", CryptMethod::AesV2}};
    e.stream_filter = "StdCF";
    e.string_filter = "StdCF";
    e.p = permissions;
    auto o = owner_value_r2_to_r4(owner, user, e.r, 16);
    if (!o) {
        return encryption_failure(o.error().message);
    }
    e.o = std::move(*o);
    auto key = file_key_r2_to_r4(user, key_inputs(e, first_id));
    if (!key) {
        return encryption_failure(key.error().message);
    }
    e.file_key = std::move(*key);
    auto u = user_value_r2_to_r4(e.file_key, e.r, first_id);
    if (!u) {
        return encryption_failure(u.error().message);
    }
    e.u = std::move(*u);
    return e;
}

std::expected<DocumentEncryption, ObjectError> new_protection_r6(
    std::string_view user_password_utf8,
    std::string_view owner_password_utf8,
    std::int32_t permissions,
    std::string_view file_key) {
    if (file_key.size() != 32) {
        return encryption_failure(
            fmt::format("file key of {} bytes, 32 expected", file_key.size()));
    }
    auto owner = password_bytes_r5_r6(owner_password_utf8);
    if (!owner) {
        return encryption_failure(
            fmt::format("owner password refused ({})", owner.error().message));
    }
    auto user = password_bytes_r5_r6(user_password_utf8);
    if (!user) {
        return encryption_failure(fmt::format("user password refused ({})", user.error().message));
    }
    // 16 salt bytes for /U, 16 for /O, 4 filler bytes for /Perms.
    auto random = random_bytes(36);
    if (!random) {
        return encryption_failure(random.error().message);
    }
    const std::string_view salts(*random);
    auto user_values = user_values_r6(*user, file_key, salts.substr(0, 16));
    if (!user_values) {
        return encryption_failure(user_values.error().message);
    }
    auto owner_values = owner_values_r6(*owner, file_key, user_values->value, salts.substr(16, 16));
    if (!owner_values) {
        return encryption_failure(owner_values.error().message);
    }
    auto perms = perms_value(permissions, true, file_key, salts.substr(32, 4));
    if (!perms) {
        return encryption_failure(perms.error().message);
    }
    DocumentEncryption e;
    e.v = 5;
    e.r = 6;
    e.key_length_bits = 256;
    e.encrypt_metadata = true;
    e.crypt_filters = {{"StdCF", CryptMethod::AesV3}};
    e.stream_filter = "StdCF";
    e.string_filter = "StdCF";
    e.file_key = std::string(file_key);
    e.o = std::move(owner_values->value);
    e.oe = std::move(owner_values->encrypted);
    e.u = std::move(user_values->value);
    e.ue = std::move(user_values->encrypted);
    e.perms = std::move(*perms);
    e.p = permissions;
    return e;
}

} // namespace quorvane::core::pdf
