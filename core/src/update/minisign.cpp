#include "core/src/update/minisign.hpp"

#include "core/src/support/utf8.hpp"
#include "core/src/update/base64.hpp"

#include <sodium.h>

#include <algorithm>
#include <string>
#include <vector>

namespace quorvane::core::update {
namespace {

constexpr std::size_t max_signature_text = 4096;
constexpr std::string_view trusted_prefix = "trusted comment: ";

std::string_view trim_space(std::string_view text) {
    const auto is_space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; };
    while (!text.empty() && is_space(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && is_space(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

std::vector<std::string_view> split_lines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t at = 0;
    while (at <= text.size()) {
        const std::size_t end = std::min(text.find('\n', at), text.size());
        std::string_view line = text.substr(at, end - at);
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        lines.push_back(line);
        if (end == text.size()) {
            break;
        }
        at = end + 1;
    }
    return lines;
}

bool sodium_ready() {
    static const bool ready = sodium_init() >= 0;
    return ready;
}

} // namespace

std::string_view signature_failure_text(SignatureFailure failure) {
    switch (failure) {
    case SignatureFailure::KeyUnreadable: return "clé publique de mise à jour illisible";
    case SignatureFailure::SignatureUnreadable: return "signature du manifeste illisible";
    case SignatureFailure::SignatureInvalid: return "signature du manifeste invalide";
    }
    return {};
}

std::optional<MinisignKey> parse_minisign_text(std::string_view key_text) {
    for (const auto raw : split_lines(key_text)) {
        const std::string_view line = trim_space(raw);
        if (line.empty() || line.starts_with("untrusted comment:")) {
            continue;
        }
        const auto bytes = decode_base64_standard(line);
        if (!bytes || bytes->size() != 42 || (*bytes)[0] != 'E' || ((*bytes)[1] != 'd' && (*bytes)[1] != 'D')) {
            return std::nullopt;
        }
        MinisignKey key;
        std::copy_n(bytes->begin(), 2, key.algorithm.begin());
        std::copy_n(bytes->begin() + 2, 8, key.key_id.begin());
        std::copy_n(bytes->begin() + 10, 32, key.public_key.begin());
        return key;
    }
    return std::nullopt;
}

std::expected<void, SignatureFailure> verify_minisign_signature(
    std::string_view key_text, std::span<const std::uint8_t> data, std::span<const std::uint8_t> signature_text) {
    const auto key = parse_minisign_text(key_text);
    if (!key) {
        return std::unexpected(SignatureFailure::KeyUnreadable);
    }
    const std::string_view text(reinterpret_cast<const char*>(signature_text.data()), signature_text.size());
    if (text.size() > max_signature_text || !support::is_valid_utf8(text)) {
        return std::unexpected(SignatureFailure::SignatureUnreadable);
    }
    const auto lines = split_lines(text);
    if (lines.size() < 4) {
        return std::unexpected(SignatureFailure::SignatureUnreadable);
    }
    const auto signature = decode_base64_standard(lines[1]);
    const auto global = decode_base64_standard(lines[3]);
    if (!signature || signature->size() != 74 || !global || global->size() != 64 || lines[2].size() <= 16 ||
        !lines[2].starts_with(trusted_prefix) || (*signature)[0] != 'E' ||
        ((*signature)[1] != 'd' && (*signature)[1] != 'D')) {
        return std::unexpected(SignatureFailure::SignatureUnreadable);
    }
    // Legacy signatures over the data itself are refused.
    if ((*signature)[1] != 'D' || !std::equal(key->key_id.begin(), key->key_id.end(), signature->begin() + 2)) {
        return std::unexpected(SignatureFailure::SignatureInvalid);
    }
    if (!sodium_ready()) {
        return std::unexpected(SignatureFailure::SignatureInvalid);
    }
    std::array<std::uint8_t, crypto_generichash_BYTES_MAX> digest{};
    crypto_generichash(digest.data(), digest.size(), data.data(), data.size(), nullptr, 0);
    const std::uint8_t* sig = signature->data() + 10;
    if (crypto_sign_verify_detached(sig, digest.data(), digest.size(), key->public_key.data()) != 0) {
        return std::unexpected(SignatureFailure::SignatureInvalid);
    }
    const std::string_view comment = lines[2].substr(trusted_prefix.size());
    std::vector<std::uint8_t> global_data(sig, sig + 64);
    global_data.insert(global_data.end(), comment.begin(), comment.end());
    if (crypto_sign_verify_detached(global->data(), global_data.data(), global_data.size(), key->public_key.data()) != 0) {
        return std::unexpected(SignatureFailure::SignatureInvalid);
    }
    return {};
}

} // namespace quorvane::core::update
