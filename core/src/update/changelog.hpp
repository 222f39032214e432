// The program's own change log ("Keep a Changelog" form): releases, groups
// and entries, with warnings for lines that break the form. Never fails.
#pragma once

#include "core/src/update/release_version.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvane::core::update {

struct ChangeGroup {
    std::string name{};
    std::vector<std::string> entries{};
};

struct ChangelogRelease {
    std::vector<ChangeGroup> groups{};
    std::string heading{};
    std::optional<ReleaseVersion> version{};
    std::optional<std::string> date{};
    std::uint64_t line = 0;
    bool version_unreadable = false;
};

struct ChangelogWarning {
    std::uint64_t line = 0;
    std::string message{};
};

struct ChangeLog {
    std::vector<ChangelogRelease> releases{};
    std::vector<ChangelogWarning> warnings{};
};

ChangeLog parse_changelog(std::string_view text);

} // namespace quorvane::core::update
