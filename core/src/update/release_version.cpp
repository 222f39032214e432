#include "core/src/update/release_version.hpp"

#include <fmt/format.h>

#include <charconv>

namespace quorvane::core::update {
namespace {

constexpr std::size_t max_version_text = 128;

bool is_identifier_char(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
}

bool all_digits(std::string_view s) {
    if (s.empty()) {
        return false;
    }
    for (const char c : s) {
        if (c < '0' || c > '9') {
            return false;
        }
    }
    return true;
}

std::vector<std::string_view> split_dots(std::string_view text) {
    std::vector<std::string_view> pieces;
    std::size_t at = 0;
    for (;;) {
        const std::size_t dot = text.find('.', at);
        pieces.push_back(text.substr(at, dot == std::string_view::npos ? std::string_view::npos : dot - at));
        if (dot == std::string_view::npos) {
            return pieces;
        }
        at = dot + 1;
    }
}

bool valid_identifier(std::string_view piece) {
    if (piece.empty()) {
        return false;
    }
    for (const char c : piece) {
        if (!is_identifier_char(c)) {
            return false;
        }
    }
    return true;
}

std::optional<std::uint64_t> parse_u64(std::string_view digits) {
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error != std::errc() || end != digits.data() + digits.size()) {
        return std::nullopt;
    }
    return value;
}

std::optional<std::vector<PreReleaseId>> parse_pre_release(std::string_view text) {
    std::vector<PreReleaseId> ids;
    for (const auto piece : split_dots(text)) {
        if (!valid_identifier(piece)) {
            return std::nullopt;
        }
        if (all_digits(piece)) {
            if (piece.size() >= 2 && piece.front() == '0') {
                return std::nullopt;
            }
            if (auto value = parse_u64(piece)) {
                ids.emplace_back(*value);
                continue;
            }
        }
        ids.emplace_back(std::string(piece));
    }
    return ids;
}

std::optional<std::uint64_t> parse_core_component(std::string_view piece) {
    if (!all_digits(piece) || (piece.size() > 1 && piece.front() == '0')) {
        return std::nullopt;
    }
    return parse_u64(piece);
}

std::strong_ordering compare_ids(const PreReleaseId& a, const PreReleaseId& b) {
    const bool a_numeric = std::holds_alternative<std::uint64_t>(a);
    const bool b_numeric = std::holds_alternative<std::uint64_t>(b);
    if (a_numeric && b_numeric) {
        return std::get<std::uint64_t>(a) <=> std::get<std::uint64_t>(b);
    }
    if (a_numeric != b_numeric) {
        return a_numeric ? std::strong_ordering::less : std::strong_ordering::greater;
    }
    const int c = std::get<std::string>(a).compare(std::get<std::string>(b));
    return c <=> 0;
}

} // namespace

std::optional<ReleaseVersion> parse_release_version(std::string_view text) {
    if (text.size() > max_version_text) {
        return std::nullopt;
    }
    if (!text.empty() && (text.front() == 'v' || text.front() == 'V')) {
        text.remove_prefix(1);
    }
    ReleaseVersion version;
    if (const std::size_t plus = text.find('+'); plus != std::string_view::npos) {
        const std::string_view build = text.substr(plus + 1);
        for (const auto piece : split_dots(build)) {
            if (!valid_identifier(piece)) {
                return std::nullopt;
            }
        }
        version.build = std::string(build);
        text = text.substr(0, plus);
    }
    if (const std::size_t dash = text.find('-'); dash != std::string_view::npos) {
        auto pre = parse_pre_release(text.substr(dash + 1));
        if (!pre) {
            return std::nullopt;
        }
        version.pre = std::move(*pre);
        text = text.substr(0, dash);
    }
    const auto core = split_dots(text);
    if (core.size() != 3) {
        return std::nullopt;
    }
    const auto major = parse_core_component(core[0]);
    const auto minor = parse_core_component(core[1]);
    const auto patch = parse_core_component(core[2]);
    if (!major || !minor || !patch) {
        return std::nullopt;
    }
    version.major = *major;
    version.minor = *minor;
    version.patch = *patch;
    return version;
}

std::string fmt_release_version(const ReleaseVersion& version) {
    std::string text = fmt::format("{}.{}.{}", version.major, version.minor, version.patch);
    for (std::size_t i = 0; i < version.pre.size(); ++i) {
        text += i == 0 ? '-' : '.';
        if (const auto* number = std::get_if<std::uint64_t>(&version.pre[i])) {
            text += fmt::format("{}", *number);
        } else {
            text += std::get<std::string>(version.pre[i]);
        }
    }
    if (!version.build.empty()) {
        text += '+';
        text += version.build;
    }
    return text;
}

std::strong_ordering compare_release_versions(const ReleaseVersion& a, const ReleaseVersion& b) {
    if (auto c = a.major <=> b.major; c != 0) {
        return c;
    }
    if (auto c = a.minor <=> b.minor; c != 0) {
        return c;
    }
    if (auto c = a.patch <=> b.patch; c != 0) {
        return c;
    }
    // A release ranks above its pre-releases.
    if (a.pre.empty() && b.pre.empty()) {
        return std::strong_ordering::equal;
    }
    if (a.pre.empty()) {
        return std::strong_ordering::greater;
    }
    if (b.pre.empty()) {
        return std::strong_ordering::less;
    }
    const std::size_t shared = std::min(a.pre.size(), b.pre.size());
    for (std::size_t i = 0; i < shared; ++i) {
        if (auto c = compare_ids(a.pre[i], b.pre[i]); c != 0) {
            return c;
        }
    }
    return a.pre.size() <=> b.pre.size();
}

} // namespace quorvane::core::update
