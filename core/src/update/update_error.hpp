// The error of every update operation and its French texts.
#pragma once

#include "core/src/update/minisign.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <variant>

namespace quorvane::core::update {

struct UpdateDownloadError {
    enum class Kind : std::uint8_t {
        ServerUnreachable,   // "serveur injoignable : {}"
        ServerRefused,       // "le serveur a répondu « {} »"
        ResponseTooLarge,    // "réponse plus grande que prévu"
        DownloadInterrupted, // "téléchargement interrompu avant la fin"
        DownloadCancelled,   // "téléchargement annulé"
        DownloadFailed,      // the text itself
        WriteFailed,         // "écriture impossible : {}"
    };
    Kind kind = Kind::DownloadFailed;
    std::string text{};
};

struct ManifestError {
    std::optional<std::uint64_t> line{};
    std::string message{};
};
struct PackageIncomplete {
    std::uint64_t expected = 0;
    std::uint64_t received = 0;
};
struct PackageDigestMismatch {};
struct PackageWriteFailed {
    std::string message{};
};

using UpdateError = std::variant<
    UpdateDownloadError,
    SignatureFailure,
    ManifestError,
    PackageIncomplete,
    PackageDigestMismatch,
    PackageWriteFailed>;

std::string fmt_update_error(const UpdateError& error);

} // namespace quorvane::core::update
