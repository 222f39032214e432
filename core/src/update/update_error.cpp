#include "core/src/update/update_error.hpp"

#include <fmt/format.h>

namespace quorvane::core::update {
namespace {

std::string download_text(const UpdateDownloadError& e) {
    using Kind = UpdateDownloadError::Kind;
    switch (e.kind) {
    case Kind::ServerUnreachable: return fmt::format("serveur injoignable : {}", e.text);
    case Kind::ServerRefused: return fmt::format("le serveur a répondu « {} »", e.text);
    case Kind::ResponseTooLarge: return "réponse plus grande que prévu";
    case Kind::DownloadInterrupted: return "téléchargement interrompu avant la fin";
    case Kind::DownloadCancelled: return "téléchargement annulé";
    case Kind::DownloadFailed: return e.text;
    case Kind::WriteFailed: return fmt::format("écriture impossible : {}", e.text);
    }
    return e.text;
}

template <class... F>
struct Overloaded : F... {
    using F::operator()...;
};

} // namespace

std::string fmt_update_error(const UpdateError& error) {
    return std::visit(
        Overloaded{
            [](const UpdateDownloadError& e) { return download_text(e); },
            [](const SignatureFailure& e) { return std::string(signature_failure_text(e)); },
            [](const ManifestError& e) {
                return e.line ? fmt::format("manifeste, ligne {} : {}", *e.line, e.message)
                              : fmt::format("manifeste : {}", e.message);
            },
            [](const PackageIncomplete& e) {
                return fmt::format("paquet incomplet ou différent : {} octets reçus sur {}", e.received, e.expected);
            },
            [](const PackageDigestMismatch&) {
                return std::string("le paquet reçu ne correspond pas à l'empreinte signée");
            },
            [](const PackageWriteFailed& e) { return fmt::format("écriture impossible : {}", e.message); },
        },
        error);
}

} // namespace quorvane::core::update
