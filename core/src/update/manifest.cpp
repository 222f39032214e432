#include "core/src/update/manifest.hpp"

#include "core/src/support/utf8.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>

namespace quorvane::core::update {
namespace {

constexpr std::size_t max_manifest_bytes = 65536;
constexpr std::size_t max_line_bytes = 4096;
constexpr std::size_t max_assets = 64;
constexpr std::uint64_t max_package_size = 2'147'483'648ull;

// The length of the Unicode white-space character at `at`, 0 when there is none.
std::size_t white_space_at(std::string_view text, std::size_t at) {
    const auto c = static_cast<unsigned char>(text[at]);
    if (c == ' ' || (c >= 0x09 && c <= 0x0d)) {
        return 1;
    }
    const auto starts = [&](std::string_view seq) { return text.substr(at, seq.size()) == seq; };
    if (starts("\u0085") || starts("\u00a0")) {
        return 2;
    }
    for (const std::string_view seq : {"\u1680", "\u2028", "\u2029", "\u202f", "\u205f", "\u3000"}) {
        if (starts(seq)) {
            return 3;
        }
    }
    if (text.size() >= at + 3 && c == 0xe2 && static_cast<unsigned char>(text[at + 1]) == 0x80 &&
        static_cast<unsigned char>(text[at + 2]) >= 0x80 && static_cast<unsigned char>(text[at + 2]) <= 0x8a) {
        return 3; // U+2000 to U+200A
    }
    return 0;
}

bool has_white_space(std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (white_space_at(text, i) > 0) {
            return true;
        }
    }
    return false;
}

std::string_view trim_white_space(std::string_view text) {
    for (;;) {
        if (text.empty()) {
            return text;
        }
        if (const std::size_t n = white_space_at(text, 0); n > 0) {
            text.remove_prefix(n);
            continue;
        }
        break;
    }
    // From the end: try each possible width.
    for (bool changed = true; changed && !text.empty();) {
        changed = false;
        for (std::size_t width : {1u, 2u, 3u}) {
            if (text.size() >= width && white_space_at(text, text.size() - width) == width) {
                text.remove_suffix(width);
                changed = true;
                break;
            }
        }
    }
    return text;
}

// Splits at the first white space: key and the rest.
std::pair<std::string_view, std::string_view> split_first_space(std::string_view line) {
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (const std::size_t n = white_space_at(line, i); n > 0) {
            return {line.substr(0, i), line.substr(i + n)};
        }
    }
    return {line, {}};
}

std::vector<std::string_view> split_words(std::string_view text) {
    std::vector<std::string_view> words;
    std::size_t start = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        if (const std::size_t n = white_space_at(text, i); n > 0) {
            if (i > start) {
                words.push_back(text.substr(start, i - start));
            }
            i += n;
            start = i;
        } else {
            ++i;
        }
    }
    if (start < text.size()) {
        words.push_back(text.substr(start));
    }
    return words;
}

bool is_bare_file_name(std::string_view name) {
    if (name.empty() || name.size() > 255 || name.front() == '.') {
        return false;
    }
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '+' || c == '-' ||
               c == '.' || c == '_';
    });
}

int hex_value(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

std::expected<UpdateAsset, std::string> parse_update_asset(std::string_view value) {
    const auto words = split_words(value);
    if (words.size() != 4) {
        return std::unexpected(std::string("paquet : « asset <plateforme> <taille> <sha256> <fichier> » attendu"));
    }
    UpdateAsset asset;
    const std::string_view platform = words[0];
    const bool platform_ok = !platform.empty() && platform.size() <= 40 &&
                             std::all_of(platform.begin(), platform.end(), [](char c) {
                                 return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
                             });
    if (!platform_ok) {
        return std::unexpected(fmt::format("plateforme « {} » invalide", platform));
    }
    asset.platform = std::string(platform);
    const std::string_view size = words[1];
    std::uint64_t bytes = 0;
    const auto [end, error] = std::from_chars(size.data(), size.data() + size.size(), bytes);
    const bool digits = !size.empty() && std::all_of(size.begin(), size.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (!digits || error != std::errc() || end != size.data() + size.size() || bytes == 0 || bytes > max_package_size) {
        return std::unexpected(std::string("taille du paquet invalide"));
    }
    asset.size = bytes;
    const std::string_view digest = words[2];
    if (digest.size() != 64) {
        return std::unexpected(std::string("empreinte SHA-256 invalide (64 chiffres hexadécimaux)"));
    }
    for (std::size_t i = 0; i < 32; ++i) {
        const int high = hex_value(digest[2 * i]);
        const int low = hex_value(digest[2 * i + 1]);
        if (high < 0 || low < 0) {
            return std::unexpected(std::string("empreinte SHA-256 invalide (64 chiffres hexadécimaux)"));
        }
        asset.sha256[i] = static_cast<std::uint8_t>(high * 16 + low);
    }
    if (!is_absolute_http_url(words[3]) && !is_bare_file_name(words[3])) {
        return std::unexpected(std::string("emplacement du paquet invalide"));
    }
    asset.location = std::string(words[3]);
    return asset;
}

struct ManifestFields {
    UpdateManifest manifest;
    bool has_version = false;
};

std::optional<ManifestError> read_field(ManifestFields& fields, std::string_view key, std::string_view value, std::uint64_t line) {
    const auto at_line = [&](std::string message) { return ManifestError{line, std::move(message)}; };
    auto& m = fields.manifest;
    if (key == "date") {
        if (m.date) {
            return at_line(fmt::format("champ « {} » en double", key));
        }
        if (!is_release_date(value)) {
            return at_line("date illisible (AAAA-MM-JJ attendu)");
        }
        m.date = std::string(value);
    } else if (key == "notes") {
        if (m.notes) {
            return at_line(fmt::format("champ « {} » en double", key));
        }
        if (!is_absolute_http_url(value)) {
            return at_line("page des notes : adresse http(s) attendue");
        }
        m.notes = std::string(value);
    } else if (key == "asset") {
        auto asset = parse_update_asset(value);
        if (!asset) {
            return at_line(asset.error());
        }
        const bool duplicate = std::any_of(m.assets.begin(), m.assets.end(),
                                           [&](const UpdateAsset& a) { return a.platform == asset->platform; });
        if (duplicate) {
            return at_line(fmt::format("plateforme « {} » en double", asset->platform));
        }
        if (m.assets.size() >= max_assets) {
            return at_line("trop de paquets");
        }
        m.assets.push_back(std::move(*asset));
    } else if (key == "version") {
        if (fields.has_version) {
            return at_line(fmt::format("champ « {} » en double", key));
        }
        auto version = parse_release_version(value);
        if (!version) {
            return at_line("numéro de version illisible");
        }
        m.version = std::move(*version);
        fields.has_version = true;
    }
    return std::nullopt;
}

} // namespace

bool is_release_date(std::string_view v) {
    if (v.size() != 10 || v[4] != '-' || v[7] != '-') {
        return false;
    }
    for (std::size_t i : {0u, 1u, 2u, 3u, 5u, 6u, 8u, 9u}) {
        if (v[i] < '0' || v[i] > '9') {
            return false;
        }
    }
    const int month = (v[5] - '0') * 10 + (v[6] - '0');
    const int day = (v[8] - '0') * 10 + (v[9] - '0');
    return month >= 1 && month <= 12 && day >= 1 && day <= 31;
}

bool is_absolute_http_url(std::string_view text) {
    std::string_view rest;
    if (text.starts_with("https://")) {
        rest = text.substr(8);
    } else if (text.starts_with("http://")) {
        rest = text.substr(7);
    } else {
        return false;
    }
    if (text.size() > 2048 || has_white_space(text)) {
        return false;
    }
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 || c == 0x7f) {
            return false;
        }
        // U+0080 to U+009F are C2 80 to C2 9F in UTF-8.
        if (c == 0xc2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) <= 0x9f) {
            return false;
        }
    }
    const std::string_view host = rest.substr(0, rest.find_first_of("/?#"));
    return !host.empty() && host.find('@') == std::string_view::npos;
}

std::string signature_url(std::string_view manifest_url) {
    const std::size_t query = manifest_url.find('?');
    if (query == std::string_view::npos) {
        return std::string(manifest_url) + ".minisig";
    }
    return std::string(manifest_url.substr(0, query)) + ".minisig" + std::string(manifest_url.substr(query));
}

std::string resolve_package_url(std::string_view location, std::string_view manifest_url) {
    if (is_absolute_http_url(location)) {
        return std::string(location);
    }
    std::string_view base = manifest_url.substr(0, manifest_url.find_first_of("?#"));
    const std::size_t scheme = base.find("//");
    const std::size_t slash = base.rfind('/');
    if (slash != std::string_view::npos && scheme != std::string_view::npos && slash > scheme + 1) {
        return std::string(base.substr(0, slash + 1)) + std::string(location);
    }
    while (base.ends_with('/')) {
        base.remove_suffix(1);
    }
    return std::string(base) + "/" + std::string(location);
}

std::string update_package_file_name(std::string_view location, std::string_view platform) {
    std::string_view name = location.substr(0, location.find_first_of("?#"));
    if (const std::size_t slash = name.rfind('/'); slash != std::string_view::npos) {
        name = name.substr(slash + 1);
    }
    std::string out;
    for (const char c : name) {
        const bool kept = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                          c == '.' || c == '_';
        out += kept ? c : '_';
    }
    const std::size_t first = out.find_first_not_of('.');
    out = first == std::string::npos ? std::string() : out.substr(first);
    if (out.empty()) {
        return "quorvane-" + std::string(platform);
    }
    return out;
}

std::expected<UpdateManifest, ManifestError> parse_manifest_text(std::span<const std::uint8_t> bytes) {
    if (bytes.size() > max_manifest_bytes) {
        return std::unexpected(ManifestError{std::nullopt, "fichier démesuré"});
    }
    std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (!support::is_valid_utf8(text)) {
        return std::unexpected(ManifestError{std::nullopt, "texte qui n'est pas de l'UTF-8"});
    }
    if (text.starts_with("\xEF\xBB\xBF")) {
        text.remove_prefix(3);
    }
    ManifestFields fields;
    bool header_seen = false;
    std::uint64_t number = 0;
    std::size_t at = 0;
    while (at <= text.size()) {
        const std::size_t end = std::min(text.find('\n', at), text.size());
        std::string_view line = text.substr(at, end - at);
        at = end + 1;
        ++number;
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        if (!header_seen) {
            const std::string_view header = trim_white_space(line);
            if (header.empty()) {
                if (end == text.size()) {
                    break;
                }
                continue;
            }
            if (header == "quorvane-update 1") {
                header_seen = true;
                continue;
            }
            if (header.starts_with("quorvane-update ")) {
                return std::unexpected(ManifestError{number, "format de manifeste inconnu"});
            }
            return std::unexpected(ManifestError{std::nullopt, "ce n'est pas un manifeste de mise à jour"});
        }
        if (line.size() > max_line_bytes) {
            return std::unexpected(ManifestError{number, "ligne démesurée"});
        }
        const std::string_view field = trim_white_space(line);
        if (!field.empty() && !field.starts_with('#')) {
            const auto [key, value] = split_first_space(field);
            if (auto error = read_field(fields, key, trim_white_space(value), number)) {
                return std::unexpected(std::move(*error));
            }
        }
        if (end == text.size()) {
            break;
        }
    }
    if (!header_seen) {
        return std::unexpected(ManifestError{std::nullopt, "ce n'est pas un manifeste de mise à jour"});
    }
    if (!fields.has_version) {
        return std::unexpected(ManifestError{std::nullopt, "numéro de version absent"});
    }
    return std::move(fields.manifest);
}

UpdateCheckOutcome decide_update(UpdateManifest manifest, const ReleaseVersion& current, std::string_view platform_key,
                                 std::string_view manifest_url) {
    if (!manifest.version.pre.empty() || !(manifest.version > current)) {
        return UpToDate{};
    }
    for (const auto& asset : manifest.assets) {
        if (asset.platform == platform_key) {
            UpdateOffer offer;
            offer.asset = asset;
            offer.package_url = resolve_package_url(asset.location, manifest_url);
            offer.manifest = std::move(manifest);
            return offer;
        }
    }
    return NoPackage{std::move(manifest)};
}

ServerUrl classify_server_url(std::string_view text) {
    const std::string_view trimmed = trim_white_space(text);
    if (trimmed.empty()) {
        return {ServerUrlKind::Empty, {}};
    }
    if (has_white_space(trimmed)) {
        return {ServerUrlKind::Invalid, {}};
    }
    std::string lower(trimmed);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](char c) {
        return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    });
    if (lower.size() > 8 && lower.starts_with("https://") && lower[8] != '/') {
        return {ServerUrlKind::Https, std::string(trimmed)};
    }
    if (lower.size() > 7 && lower.starts_with("http://") && lower[7] != '/') {
        return {ServerUrlKind::Http, std::string(trimmed)};
    }
    return {ServerUrlKind::Invalid, {}};
}

} // namespace quorvane::core::update
