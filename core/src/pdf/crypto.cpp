#include "core/src/pdf/crypto.hpp"

#include "core/src/pdf/openssl.hpp"

#include <fmt/format.h>
#include <openssl/rand.h>

#include <algorithm>
#include <array>

namespace quorvane::core::pdf {

namespace {

// The providers and algorithms, fetched once into a private library context so
// that loading the legacy provider (for RC4) changes nothing for other users of
// OpenSSL in the process. Immutable after construction; members are released in
// reverse order: algorithms, then providers, then the context.
struct Library {
    SslLibContext context{};
    SslProvider default_provider{};
    SslProvider legacy_provider{};
    SslCipher rc4{};
    SslCipher aes128{};
    SslCipher aes192{};
    SslCipher aes256{};
    SslDigest md5{};
    SslDigest sha256{};
    SslDigest sha384{};
    SslDigest sha512{};
    std::string rc4_missing{};   // why rc4 is null
    std::string setup_failure{}; // why the context or default provider is missing
};

Library load_library() {
    Library lib;
    ERR_clear_error();
    lib.context.reset(OSSL_LIB_CTX_new());
    if (!lib.context) {
        lib.setup_failure = openssl_error_text("cannot create an OpenSSL library context");
        return lib;
    }
    lib.default_provider.reset(OSSL_PROVIDER_load(lib.context.get(), "default"));
    if (!lib.default_provider) {
        lib.setup_failure = openssl_error_text("cannot load the OpenSSL default provider");
        return lib;
    }
    lib.aes128.reset(EVP_CIPHER_fetch(lib.context.get(), "AES-128-CBC", nullptr));
    lib.aes192.reset(EVP_CIPHER_fetch(lib.context.get(), "AES-192-CBC", nullptr));
    lib.aes256.reset(EVP_CIPHER_fetch(lib.context.get(), "AES-256-CBC", nullptr));
    lib.md5.reset(EVP_MD_fetch(lib.context.get(), "MD5", nullptr));
    lib.sha256.reset(EVP_MD_fetch(lib.context.get(), "SHA2-256", nullptr));
    lib.sha384.reset(EVP_MD_fetch(lib.context.get(), "SHA2-384", nullptr));
    lib.sha512.reset(EVP_MD_fetch(lib.context.get(), "SHA2-512", nullptr));
    ERR_clear_error();
    lib.legacy_provider.reset(OSSL_PROVIDER_load(lib.context.get(), "legacy"));
    if (!lib.legacy_provider) {
        lib.rc4_missing =
            openssl_error_text("RC4 unavailable: cannot load the OpenSSL legacy provider");
        return lib;
    }
    lib.rc4.reset(EVP_CIPHER_fetch(lib.context.get(), "RC4", nullptr));
    if (!lib.rc4) {
        lib.rc4_missing = openssl_error_text("RC4 unavailable");
    }
    ERR_clear_error();
    return lib;
}

const Library& library() {
    static const Library lib = load_library();
    return lib;
}

std::unexpected<CryptoError> failure(std::string message) {
    return std::unexpected(CryptoError{std::move(message)});
}

const unsigned char* bytes_of(std::string_view s) noexcept {
    return reinterpret_cast<const unsigned char*>(s.data());
}

// OpenSSL counts in int: long inputs go through in slices (a multiple of the
// AES block size, so no partial block is held back between slices).
constexpr std::size_t slice_bytes = std::size_t{1} << 30;

std::expected<std::string, CryptoError> run_cipher(
    const EVP_CIPHER* cipher,
    std::string_view key,
    std::string_view iv,
    std::string_view input,
    bool encrypt,
    bool openssl_padding,
    const char* name) {
    const Library& lib = library();
    if (!lib.setup_failure.empty()) {
        return failure(lib.setup_failure);
    }
    if (cipher == nullptr) {
        return failure(fmt::format("{} unavailable in OpenSSL", name));
    }
    ERR_clear_error();
    SslCipherContext ctx{EVP_CIPHER_CTX_new()};
    if (!ctx) {
        return failure(openssl_error_text("cannot create a cipher context"));
    }
    const int enc = encrypt ? 1 : 0;
    if (EVP_CipherInit_ex2(ctx.get(), cipher, nullptr, nullptr, enc, nullptr) != 1) {
        return failure(openssl_error_text(name));
    }
    const auto key_length = static_cast<int>(key.size());
    if (EVP_CIPHER_CTX_get_key_length(ctx.get()) != key_length &&
        EVP_CIPHER_CTX_set_key_length(ctx.get(), key_length) != 1) {
        return failure(
            openssl_error_text(fmt::format("{} key of {} bytes", name, key.size()).c_str()));
    }
    if (EVP_CipherInit_ex2(
            ctx.get(), nullptr, bytes_of(key), iv.empty() ? nullptr : bytes_of(iv), enc, nullptr) !=
        1) {
        return failure(openssl_error_text(name));
    }
    EVP_CIPHER_CTX_set_padding(ctx.get(), openssl_padding ? 1 : 0);

    std::string out(input.size() + 16, '\0');
    auto* dest = reinterpret_cast<unsigned char*>(out.data());
    std::size_t written = 0;
    for (std::size_t pos = 0; pos < input.size(); pos += slice_bytes) {
        const std::string_view slice = input.substr(pos, slice_bytes);
        int produced = 0;
        if (EVP_CipherUpdate(
                ctx.get(),
                dest + written,
                &produced,
                bytes_of(slice),
                static_cast<int>(slice.size())) != 1) {
            return failure(openssl_error_text(name));
        }
        written += static_cast<std::size_t>(produced);
    }
    int produced = 0;
    if (EVP_CipherFinal_ex(ctx.get(), dest + written, &produced) != 1) {
        return failure(openssl_error_text(name));
    }
    written += static_cast<std::size_t>(produced);
    out.resize(written);
    return out;
}

std::expected<const EVP_CIPHER*, CryptoError>
aes_cipher(std::string_view key, std::string_view iv) {
    const Library& lib = library();
    if (iv.size() != 16) {
        return failure(
            fmt::format("AES initialisation vector of {} bytes, 16 expected", iv.size()));
    }
    switch (key.size()) {
    case 16:
        return lib.aes128.get();
    case 24:
        return lib.aes192.get();
    case 32:
        return lib.aes256.get();
    default:
        return failure(fmt::format("AES key of {} bytes, 16, 24 or 32 expected", key.size()));
    }
}

const EVP_MD* digest_of(HashAlgorithm algorithm) {
    const Library& lib = library();
    switch (algorithm) {
    case HashAlgorithm::Md5:
        return lib.md5.get();
    case HashAlgorithm::Sha256:
        return lib.sha256.get();
    case HashAlgorithm::Sha384:
        return lib.sha384.get();
    case HashAlgorithm::Sha512:
        return lib.sha512.get();
    }
    return nullptr;
}

} // namespace

std::expected<std::string, CryptoError>
hash(HashAlgorithm algorithm, std::initializer_list<std::string_view> parts) {
    const Library& lib = library();
    if (!lib.setup_failure.empty()) {
        return failure(lib.setup_failure);
    }
    const EVP_MD* md = digest_of(algorithm);
    if (md == nullptr) {
        return failure("hash algorithm unavailable in OpenSSL");
    }
    ERR_clear_error();
    SslDigestContext ctx{EVP_MD_CTX_new()};
    if (!ctx || EVP_DigestInit_ex2(ctx.get(), md, nullptr) != 1) {
        return failure(openssl_error_text("cannot start a hash"));
    }
    for (std::string_view part : parts) {
        if (EVP_DigestUpdate(ctx.get(), part.data(), part.size()) != 1) {
            return failure(openssl_error_text("hash update failed"));
        }
    }
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int length = 0;
    if (EVP_DigestFinal_ex(ctx.get(), digest.data(), &length) != 1) {
        return failure(openssl_error_text("hash failed"));
    }
    return std::string(reinterpret_cast<const char*>(digest.data()), length);
}

std::expected<std::string, CryptoError> md5(std::string_view data) {
    return hash(HashAlgorithm::Md5, {data});
}

std::expected<std::string, CryptoError> sha256(std::string_view data) {
    return hash(HashAlgorithm::Sha256, {data});
}

std::expected<std::string, CryptoError> rc4(std::string_view key, std::string_view data) {
    const Library& lib = library();
    if (!lib.setup_failure.empty()) {
        return failure(lib.setup_failure);
    }
    if (!lib.rc4) {
        return failure(lib.rc4_missing);
    }
    if (key.empty() || key.size() > 256) {
        return failure(fmt::format("RC4 key of {} bytes, 1 to 256 expected", key.size()));
    }
    return run_cipher(lib.rc4.get(), key, {}, data, true, false, "RC4");
}

std::expected<std::string, CryptoError> aes_cbc_encrypt(
    std::string_view key, std::string_view iv, std::string_view plain, CbcPadding padding) {
    auto cipher = aes_cipher(key, iv);
    if (!cipher) {
        return std::unexpected(cipher.error());
    }
    if (padding == CbcPadding::None && plain.size() % 16 != 0) {
        return failure(fmt::format("AES data of {} bytes is not a multiple of 16", plain.size()));
    }
    // OpenSSL's block padding is exactly the PKCS #7 padding the standard asks for.
    return run_cipher(*cipher, key, iv, plain, true, padding == CbcPadding::Pkcs7, "AES-CBC");
}

std::expected<std::string, CryptoError> aes_cbc_decrypt(
    std::string_view key, std::string_view iv, std::string_view cipher, CbcPadding padding) {
    auto algorithm = aes_cipher(key, iv);
    if (!algorithm) {
        return std::unexpected(algorithm.error());
    }
    if (cipher.size() % 16 != 0) {
        return failure(fmt::format("AES data of {} bytes is not a multiple of 16", cipher.size()));
    }
    if (padding == CbcPadding::Pkcs7 && cipher.empty()) {
        return failure("AES data holds no block to carry its padding");
    }
    // The padding is checked here rather than by OpenSSL so that the error says why.
    auto plain = run_cipher(*algorithm, key, iv, cipher, false, false, "AES-CBC");
    if (!plain || padding == CbcPadding::None) {
        return plain;
    }
    const auto pad = static_cast<unsigned char>(plain->back());
    if (pad < 1 || pad > 16) {
        return failure(fmt::format("invalid AES padding length {}", pad));
    }
    const std::string_view tail = std::string_view(*plain).substr(plain->size() - pad);
    if (!std::ranges::all_of(
            tail, [pad](char c) { return static_cast<unsigned char>(c) == pad; })) {
        return failure("invalid AES padding bytes");
    }
    plain->resize(plain->size() - pad);
    return plain;
}

std::expected<std::string, CryptoError> random_bytes(std::size_t count) {
    const Library& lib = library();
    if (!lib.setup_failure.empty()) {
        return failure(lib.setup_failure);
    }
    std::string out(count, '\0');
    if (count == 0) {
        return out;
    }
    ERR_clear_error();
    if (RAND_bytes_ex(lib.context.get(), reinterpret_cast<unsigned char*>(out.data()), count, 0) !=
        1) {
        return failure(openssl_error_text("random generator unavailable"));
    }
    return out;
}

} // namespace quorvane::core::pdf
