// Owning handles for the OpenSSL 3 objects the security handler uses, and the
// translation of OpenSSL's error queue into a text.
// Included by .cpp files only: no OpenSSL type appears in the layer's headers.
// A handle belongs to one thread at a time; fetched algorithms (EVP_CIPHER,
// EVP_MD) are immutable and may be shared between threads.
#pragma once

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/provider.h>

#include <memory>
#include <string>

namespace quorvane::core::pdf {

template <auto Release>
struct SslRelease { // std::unique_ptr never calls its deleter with null
    void operator()(auto* p) const noexcept { Release(p); }
};
template <class T, auto Release>
using SslPtr = std::unique_ptr<T, SslRelease<Release>>;

using SslLibContext = SslPtr<OSSL_LIB_CTX, OSSL_LIB_CTX_free>;
using SslCipher = SslPtr<EVP_CIPHER, EVP_CIPHER_free>;
using SslDigest = SslPtr<EVP_MD, EVP_MD_free>;
using SslCipherContext = SslPtr<EVP_CIPHER_CTX, EVP_CIPHER_CTX_free>;
using SslDigestContext = SslPtr<EVP_MD_CTX, EVP_MD_CTX_free>;

inline void unload_provider(OSSL_PROVIDER* p) noexcept {
    OSSL_PROVIDER_unload(p);
}
using SslProvider = SslPtr<OSSL_PROVIDER, unload_provider>;

// Drains this thread's OpenSSL error queue into one text ("what: reason; reason").
// Call ERR_clear_error() before the OpenSSL call whose failure this describes.
inline std::string openssl_error_text(const char* what) {
    std::string text = what;
    bool first = true;
    for (unsigned long code = ERR_get_error(); code != 0; code = ERR_get_error()) {
        char buffer[256];
        ERR_error_string_n(code, buffer, sizeof buffer);
        text += first ? ": " : "; ";
        text += buffer;
        first = false;
    }
    return text;
}

} // namespace quorvane::core::pdf
