// The update manifest: a small text signed by the maker that announces the
// newest release and its packages (platform, size, SHA-256, location).
#pragma once

#include "core/src/update/release_version.hpp"
#include "core/src/update/update_error.hpp"

#include <array>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvane::core::update {

struct UpdateAsset {
    std::string platform{};
    std::string location{}; // an absolute http(s) address or a bare file name
    std::uint64_t size = 0;
    std::array<std::uint8_t, 32> sha256{};
};

struct UpdateManifest {
    ReleaseVersion version{};
    std::vector<UpdateAsset> assets{};
    std::optional<std::string> date{};
    std::optional<std::string> notes{};
};

// A newer release with a package for this installation.
struct UpdateOffer {
    UpdateManifest manifest{};
    UpdateAsset asset{};
    std::string package_url{};
};

struct UpToDate {};
struct NoPackage {
    UpdateManifest manifest{};
};
using UpdateCheckOutcome = std::variant<UpToDate, UpdateOffer, NoPackage>;

// Reads a manifest text (after its signature was checked): the limits, the
// header "quorvane-update 1", the fields; errors carry their line.
std::expected<UpdateManifest, ManifestError> parse_manifest_text(std::span<const std::uint8_t> bytes);

// The outcome of a verified manifest for the running version and platform key.
UpdateCheckOutcome decide_update(UpdateManifest manifest, const ReleaseVersion& current,
                                 std::string_view platform_key, std::string_view manifest_url);

// "https://" or "http://", a non-empty host part without "@", at most 2,048
// bytes, no white space and no control character.
bool is_absolute_http_url(std::string_view text);

// Ten characters "AAAA-MM-JJ", month 01 to 12, day 01 to 31 (no calendar check).
bool is_release_date(std::string_view text);

// The signature's address: ".minisig" before the first "?", else appended.
std::string signature_url(std::string_view manifest_url);

// A location as an absolute address (a file name resolved against the
// manifest's folder).
std::string resolve_package_url(std::string_view location, std::string_view manifest_url);

// The file name a package is saved under.
std::string update_package_file_name(std::string_view location, std::string_view platform);

enum class ServerUrlKind : std::uint8_t { Empty, Https, Http, Invalid };
struct ServerUrl {
    ServerUrlKind kind = ServerUrlKind::Empty;
    std::string text{}; // trimmed, for Https and Http
};
ServerUrl classify_server_url(std::string_view text);

} // namespace quorvane::core::update
