#include "core/src/pdf/security_algorithms.hpp"

#include <fmt/format.h>

#include <algorithm>

namespace quorvane::core::pdf {

namespace {

constexpr char padding_bytes[] = "\x28\xBF\x4E\x5E\x4E\x75\x8A\x41\x64\x00\x4E\x56\xFF\xFA\x01\x08"
                                 "\x2E\x2E\x00\xB6\xD0\x68\x3E\x80\x2F\x0C\xA9\xFE\x64\x53\x69\x7A";

std::unexpected<CryptoError> failure(std::string message) {
    return std::unexpected(CryptoError{std::move(message)});
}

std::string little_endian_32(std::uint32_t v) {
    std::string out(4, '\0');
    for (std::size_t i = 0; i < 4; ++i) {
        out[i] = static_cast<char>((v >> (8 * i)) & 0xFF);
    }
    return out;
}

std::string xor_key(std::string_view key, unsigned value) {
    std::string out(key);
    for (char& c : out) {
        c = static_cast<char>(static_cast<unsigned char>(c) ^ value);
    }
    return out;
}

// RC4 over `data` 20 times (revision 3 and later), the key XORed with 0..19, or
// with 19..0 when `descending`; once with the key itself for revision 2.
std::expected<std::string, CryptoError>
rc4_passes(std::string_view key, std::string data, int r, bool descending) {
    if (r == 2) {
        return rc4(key, data);
    }
    for (unsigned i = 0; i < 20; ++i) {
        auto next = rc4(xor_key(key, descending ? 19 - i : i), data);
        if (!next) {
            return next;
        }
        data = std::move(*next);
    }
    return data;
}

// Algorithm 3 steps a-d: the RC4 key that encrypts or decrypts /O.
std::expected<std::string, CryptoError>
owner_rc4_key(std::string_view owner_password, int r, std::size_t key_bytes) {
    if (key_bytes < 5 || key_bytes > 16) {
        return failure(fmt::format("invalid key length of {} bytes", key_bytes));
    }
    auto digest = md5(pad_password(owner_password));
    if (!digest) {
        return digest;
    }
    if (r >= 3) {
        for (int i = 0; i < 50; ++i) {
            digest = md5(*digest);
            if (!digest) {
                return digest;
            }
        }
    }
    return digest->substr(0, r == 2 ? 5 : key_bytes);
}

bool equal_prefix(std::string_view a, std::string_view b, std::size_t n) {
    return a.size() >= n && b.size() >= n && a.substr(0, n) == b.substr(0, n);
}

std::expected<std::string, CryptoError>
unwrap_key(std::string_view intermediate, std::string_view encrypted) {
    return aes_cbc_decrypt(
        intermediate, std::string(16, '\0'), encrypted.substr(0, 32), CbcPadding::None);
}

} // namespace

std::string_view password_padding() noexcept {
    return {padding_bytes, 32};
}

std::string pad_password(std::string_view password) {
    std::string out(password.substr(0, 32));
    out.append(password_padding().substr(0, 32 - out.size()));
    return out;
}

std::string normalized_r2_to_r4_value(std::string_view value) {
    std::string out(value.substr(0, 32));
    out.resize(32, '\0');
    return out;
}

std::expected<std::string, CryptoError>
file_key_r2_to_r4(std::string_view password, const KeyInputsR2to4& in) {
    const std::size_t n = in.r == 2 ? 5 : in.key_bytes;
    if (n < 5 || n > 16) {
        return failure(fmt::format("invalid key length of {} bytes", n));
    }
    const std::string padded = pad_password(password);
    const std::string o = normalized_r2_to_r4_value(in.o);
    const std::string p = little_endian_32(static_cast<std::uint32_t>(in.p));
    const std::string_view no_metadata =
        (in.r >= 4 && !in.encrypt_metadata) ? "\xFF\xFF\xFF\xFF" : "";
    auto digest = hash(HashAlgorithm::Md5, {padded, o, p, in.first_id, no_metadata});
    if (!digest) {
        return digest;
    }
    if (in.r >= 3) {
        for (int i = 0; i < 50; ++i) {
            digest = md5(std::string_view(*digest).substr(0, n));
            if (!digest) {
                return digest;
            }
        }
    }
    return digest->substr(0, n);
}

std::expected<std::string, CryptoError> owner_value_r2_to_r4(
    std::string_view owner_password, std::string_view user_password, int r, std::size_t key_bytes) {
    auto key = owner_rc4_key(owner_password.empty() ? user_password : owner_password, r, key_bytes);
    if (!key) {
        return key;
    }
    return rc4_passes(*key, pad_password(user_password), r, false);
}

std::expected<std::string, CryptoError>
user_value_r2_to_r4(std::string_view file_key, int r, std::string_view first_id) {
    if (r == 2) {
        return rc4(file_key, password_padding());
    }
    auto digest = hash(HashAlgorithm::Md5, {password_padding(), first_id});
    if (!digest) {
        return digest;
    }
    auto value = rc4_passes(file_key, std::move(*digest), r, false);
    if (!value) {
        return value;
    }
    value->append(16, '\0');
    return value;
}

std::expected<std::optional<std::string>, CryptoError> authenticate_user_r2_to_r4(
    std::string_view password, const KeyInputsR2to4& in, std::string_view u) {
    auto key = file_key_r2_to_r4(password, in);
    if (!key) {
        return std::unexpected(key.error());
    }
    auto expected = user_value_r2_to_r4(*key, in.r, in.first_id);
    if (!expected) {
        return std::unexpected(expected.error());
    }
    const std::size_t compared = in.r == 2 ? 32 : 16;
    if (!equal_prefix(*expected, normalized_r2_to_r4_value(u), compared)) {
        return std::nullopt;
    }
    return std::optional<std::string>(std::move(*key));
}

std::expected<std::string, CryptoError> padded_user_password_from_owner_r2_to_r4(
    std::string_view owner_password, std::string_view o, int r, std::size_t key_bytes) {
    auto key = owner_rc4_key(owner_password, r, key_bytes);
    if (!key) {
        return key;
    }
    return rc4_passes(*key, normalized_r2_to_r4_value(o), r, true);
}

std::expected<std::string, CryptoError>
hash_r5_r6(int r, std::string_view password, std::string_view salt, std::string_view user_data) {
    auto k = hash(HashAlgorithm::Sha256, {password, salt, user_data});
    if (!k || r < 6) {
        return k;
    }
    // Round 0 is the SHA-256 above; at least 64 more rounds follow, and the loop
    // stops once the last byte of E is at most the round number minus 32. The
    // last byte is below 256, so the loop ends by round 288 at the latest.
    for (unsigned round = 1;; ++round) {
        std::string k1;
        k1.reserve(64 * (password.size() + k->size() + user_data.size()));
        for (int i = 0; i < 64; ++i) {
            k1.append(password).append(*k).append(user_data);
        }
        const std::string_view kv(*k);
        auto e = aes_cbc_encrypt(kv.substr(0, 16), kv.substr(16, 16), k1, CbcPadding::None);
        if (!e) {
            return e;
        }
        unsigned sum = 0;
        for (std::size_t i = 0; i < 16; ++i) {
            sum += static_cast<unsigned char>((*e)[i]);
        }
        // The first 16 bytes of E as a big-endian number, modulo 3: 256 ≡ 1 (mod 3),
        // so that is the sum of the bytes modulo 3.
        static constexpr HashAlgorithm next[] = {
            HashAlgorithm::Sha256, HashAlgorithm::Sha384, HashAlgorithm::Sha512};
        k = hash(next[sum % 3], {*e});
        if (!k) {
            return k;
        }
        const auto last = static_cast<unsigned char>(e->back());
        if (round >= 64 && last <= round - 32) {
            break;
        }
    }
    return k->substr(0, 32);
}

std::expected<std::optional<std::string>, CryptoError>
authenticate_user_r5_r6(int r, std::string_view password, std::string_view u, std::string_view ue) {
    if (u.size() < 48) {
        return failure(fmt::format("/U of {} bytes, 48 expected", u.size()));
    }
    auto check = hash_r5_r6(r, password, u.substr(32, 8), {});
    if (!check) {
        return std::unexpected(check.error());
    }
    if (*check != u.substr(0, 32)) {
        return std::nullopt;
    }
    if (ue.size() < 32) {
        return failure(fmt::format("/UE of {} bytes, 32 expected", ue.size()));
    }
    auto intermediate = hash_r5_r6(r, password, u.substr(40, 8), {});
    if (!intermediate) {
        return std::unexpected(intermediate.error());
    }
    auto key = unwrap_key(*intermediate, ue);
    if (!key) {
        return std::unexpected(key.error());
    }
    return std::optional<std::string>(std::move(*key));
}

std::expected<std::optional<std::string>, CryptoError> authenticate_owner_r5_r6(
    int r, std::string_view password, std::string_view o, std::string_view oe, std::string_view u) {
    if (o.size() < 48) {
        return failure(fmt::format("/O of {} bytes, 48 expected", o.size()));
    }
    if (u.size() < 48) {
        return failure(fmt::format("/U of {} bytes, 48 expected", u.size()));
    }
    const std::string_view user_data = u.substr(0, 48);
    auto check = hash_r5_r6(r, password, o.substr(32, 8), user_data);
    if (!check) {
        return std::unexpected(check.error());
    }
    if (*check != o.substr(0, 32)) {
        return std::nullopt;
    }
    if (oe.size() < 32) {
        return failure(fmt::format("/OE of {} bytes, 32 expected", oe.size()));
    }
    auto intermediate = hash_r5_r6(r, password, o.substr(40, 8), user_data);
    if (!intermediate) {
        return std::unexpected(intermediate.error());
    }
    auto key = unwrap_key(*intermediate, oe);
    if (!key) {
        return std::unexpected(key.error());
    }
    return std::optional<std::string>(std::move(*key));
}

namespace {

std::expected<ValuePair, CryptoError> values_r6(
    std::string_view password,
    std::string_view file_key,
    std::string_view user_data,
    std::string_view salts) {
    if (file_key.size() != 32) {
        return failure(fmt::format("file key of {} bytes, 32 expected", file_key.size()));
    }
    if (salts.size() != 16) {
        return failure(fmt::format("{} salt bytes, 16 expected", salts.size()));
    }
    const std::string_view validation_salt = salts.substr(0, 8);
    const std::string_view key_salt = salts.substr(8, 8);
    auto check = hash_r5_r6(6, password, validation_salt, user_data);
    if (!check) {
        return std::unexpected(check.error());
    }
    auto intermediate = hash_r5_r6(6, password, key_salt, user_data);
    if (!intermediate) {
        return std::unexpected(intermediate.error());
    }
    auto wrapped =
        aes_cbc_encrypt(*intermediate, std::string(16, '\0'), file_key, CbcPadding::None);
    if (!wrapped) {
        return std::unexpected(wrapped.error());
    }
    ValuePair out;
    out.value = std::move(*check);
    out.value.append(validation_salt).append(key_salt);
    out.encrypted = std::move(*wrapped);
    return out;
}

} // namespace

std::expected<ValuePair, CryptoError>
user_values_r6(std::string_view password, std::string_view file_key, std::string_view salts) {
    return values_r6(password, file_key, {}, salts);
}

std::expected<ValuePair, CryptoError> owner_values_r6(
    std::string_view password,
    std::string_view file_key,
    std::string_view u,
    std::string_view salts) {
    if (u.size() != 48) {
        return failure(fmt::format("/U of {} bytes, 48 expected", u.size()));
    }
    return values_r6(password, file_key, u, salts);
}

namespace {

std::string perms_plain(std::int32_t p, bool encrypt_metadata, std::string_view filler) {
    std::string block = little_endian_32(static_cast<std::uint32_t>(p));
    block.append("\xFF\xFF\xFF\xFF");
    block.push_back(encrypt_metadata ? 'T' : 'F');
    block.append("adb");
    block.append(filler.substr(0, 4));
    block.resize(16, '\0');
    return block;
}

} // namespace

std::expected<std::string, CryptoError> perms_value(
    std::int32_t p, bool encrypt_metadata, std::string_view file_key, std::string_view filler) {
    // One block in ECB mode is CBC with a zero initialisation vector.
    return aes_cbc_encrypt(
        file_key,
        std::string(16, '\0'),
        perms_plain(p, encrypt_metadata, filler),
        CbcPadding::None);
}

std::expected<bool, CryptoError> perms_match(
    std::string_view perms, std::int32_t p, bool encrypt_metadata, std::string_view file_key) {
    if (perms.size() < 16) {
        return false;
    }
    auto plain =
        aes_cbc_decrypt(file_key, std::string(16, '\0'), perms.substr(0, 16), CbcPadding::None);
    if (!plain) {
        return std::unexpected(plain.error());
    }
    const std::string expected = perms_plain(p, encrypt_metadata, {});
    return plain->substr(0, 12) == std::string_view(expected).substr(0, 12);
}

std::expected<std::string, CryptoError> object_key_r2_to_r4(
    std::string_view file_key, std::uint32_t number, std::uint16_t generation, bool aes) {
    const std::string suffix{
        static_cast<char>(number & 0xFF),
        static_cast<char>((number >> 8) & 0xFF),
        static_cast<char>((number >> 16) & 0xFF),
        static_cast<char>(generation & 0xFF),
        static_cast<char>((generation >> 8) & 0xFF)};
    auto digest = hash(HashAlgorithm::Md5, {file_key, suffix, aes ? "sAlT" : ""});
    if (!digest) {
        return digest;
    }
    return digest->substr(0, std::min<std::size_t>(file_key.size() + 5, 16));
}

} // namespace quorvane::core::pdf
