// Release versions: Semantic Versioning 2.0.0 texts with an optional leading
// "v" and a length limit, their display and their precedence order (build
// metadata takes no part in the order).
#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace quorvane::core::update {

// A numeric identifier (digits only, fits in 64 bits) or an alphanumeric one.
using PreReleaseId = std::variant<std::uint64_t, std::string>;

struct ReleaseVersion {
    std::uint64_t major = 0;
    std::uint64_t minor = 0;
    std::uint64_t patch = 0;
    std::vector<PreReleaseId> pre{};
    std::string build{}; // after "+", without it; empty when absent
};

// None when the text deviates in any way from the form (not trimmed here).
std::optional<ReleaseVersion> parse_release_version(std::string_view text);

// "major.minor.patch", then "-" and the identifiers joined by ".", then "+"
// and the build text when there is one.
std::string fmt_release_version(const ReleaseVersion& version);

// Precedence: numbers, then a release above its pre-releases, then the
// identifiers position by position (numeric below alphanumeric), then the
// longer list above. Build metadata is ignored.
std::strong_ordering compare_release_versions(const ReleaseVersion& a, const ReleaseVersion& b);

inline bool operator==(const ReleaseVersion& a, const ReleaseVersion& b) {
    return compare_release_versions(a, b) == std::strong_ordering::equal;
}
inline std::strong_ordering operator<=>(const ReleaseVersion& a, const ReleaseVersion& b) {
    return compare_release_versions(a, b);
}

} // namespace quorvane::core::update
