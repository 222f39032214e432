#include "app/src/app/updates/update_cause.hpp"

namespace quorvane::app::app::updates {

std::optional<std::uint16_t> reply_status_code(std::string_view text) {
    std::size_t at = 0;
    while (at < text.size()) {
        if (text[at] < '0' || text[at] > '9') {
            ++at;
            continue;
        }
        std::size_t end = at;
        while (end < text.size() && text[end] >= '0' && text[end] <= '9') {
            ++end;
        }
        if (end - at == 3) {
            const int value = (text[at] - '0') * 100 + (text[at + 1] - '0') * 10 + (text[at + 2] - '0');
            if (value >= 100 && value <= 599) {
                return static_cast<std::uint16_t>(value);
            }
        }
        at = end;
    }
    return std::nullopt;
}

std::string_view update_error_cause(const core::update::UpdateError& error, bool while_checking) {
    using core::update::UpdateDownloadError;
    if (const auto* download = std::get_if<UpdateDownloadError>(&error)) {
        using Kind = UpdateDownloadError::Kind;
        switch (download->kind) {
        case Kind::ServerUnreachable: return "cause-update-offline";
        case Kind::ServerRefused: {
            const auto status = reply_status_code(download->text);
            if (status == 404) {
                return "cause-update-not-published";
            }
            if (status == 401 || status == 403) {
                return "cause-update-denied";
            }
            return "cause-update-server";
        }
        case Kind::ResponseTooLarge:
        case Kind::DownloadInterrupted: return "cause-update-damaged";
        case Kind::DownloadCancelled: return "cause-update-cancelled";
        case Kind::DownloadFailed: return "cause-update-server";
        case Kind::WriteFailed: return "cause-update-disk";
        }
        return "cause-update-server";
    }
    if (std::holds_alternative<core::update::SignatureFailure>(error)) {
        return while_checking ? "cause-update-manifest-signature" : "cause-update-signature";
    }
    if (std::holds_alternative<core::update::ManifestError>(error)) {
        return "cause-update-server";
    }
    if (std::holds_alternative<core::update::PackageWriteFailed>(error)) {
        return "cause-update-disk";
    }
    return "cause-update-damaged"; // incomplete package or digest mismatch
}

} // namespace quorvane::app::app::updates
